# What the tests of the platform layer share with the tests above it: they
# compile here, against SDL and FFmpeg, so that no test outside the platform's
# own gets those include paths. Every test folder that uses one includes this
# file (the first one makes the targets).
#   kyv_media_fixtures   sound and movie files made in the tests (MediaFixtures.h)
#   kyv_driver_modules   keeps the video driver's modules loaded for the leak checker
#   kyv_media_shutdown   ends the media services and their threads before the process exits
if(NOT TARGET kyv_media_fixtures)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(KYV_AV REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswresample libswscale)
  add_library(kyv_media_fixtures STATIC ${KYV_ROOT}/tests/platform/audio/MediaFixtures.cpp)
  target_include_directories(kyv_media_fixtures PUBLIC ${KYV_ROOT}/tests/platform/audio ${KYV_ROOT})
  target_link_libraries(kyv_media_fixtures PRIVATE PkgConfig::KYV_AV)
  target_link_options(kyv_media_fixtures INTERFACE "LINKER:--as-needed")
endif()
if(NOT TARGET kyv_driver_modules)
  find_package(SDL2 REQUIRED)
  # Objects, not an archive: the module registers a test environment at start-up.
  add_library(kyv_driver_modules OBJECT ${KYV_ROOT}/tests/platform/DriverModules.cpp)
  target_link_libraries(kyv_driver_modules PRIVATE SDL2::SDL2 GTest::gtest ${CMAKE_DL_LIBS})
endif()
if(NOT TARGET kyv_media_shutdown)
  # Objects too: the shut-down registers a test environment at start-up.
  add_library(kyv_media_shutdown OBJECT ${KYV_ROOT}/tests/platform/MediaShutdown.cpp)
  target_include_directories(kyv_media_shutdown PRIVATE ${KYV_ROOT})
  target_link_libraries(kyv_media_shutdown PUBLIC kyv_platform_display PRIVATE GTest::gtest)
endif()
