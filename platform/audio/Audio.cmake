# The sound and movie layers: our own mixer on SDL2 audio output, decoding
# through libavformat/libavcodec over byte sources the caller supplies.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KYV_AV REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswresample libswscale)
kyv_library(kyv_platform_media
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MediaSource.cpp
          ${CMAKE_CURRENT_LIST_DIR}/FfmpegInput.cpp
          ${CMAKE_CURRENT_LIST_DIR}/PcmConverter.cpp
          ${CMAKE_CURRENT_LIST_DIR}/AudioStreamDecoder.cpp
          ${CMAKE_CURRENT_LIST_DIR}/AudioFile.cpp
          ${CMAKE_CURRENT_LIST_DIR}/SpatialAudio.cpp
          ${CMAKE_CURRENT_LIST_DIR}/AudioMixer.cpp
          ${CMAKE_CURRENT_LIST_DIR}/AudioDevice.cpp
          ${CMAKE_CURRENT_LIST_DIR}/../movie/MovieDecoder.cpp
          ${CMAKE_CURRENT_LIST_DIR}/../movie/MovieWriter.cpp
  PRIVATE_LIBS SDL2::SDL2 PkgConfig::KYV_AV)
target_link_options(kyv_platform_media INTERFACE "LINKER:--as-needed")
