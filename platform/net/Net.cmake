# The network layer: ENet hosts and peers, plain datagram sockets for finding
# sessions, and the few cryptographic helpers the join handshake needs
# (random bytes, HMAC-SHA-256, constant-time comparison) from libsodium.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KYV_ENET REQUIRED IMPORTED_TARGET libenet)
pkg_check_modules(KYV_SODIUM REQUIRED IMPORTED_TARGET libsodium)
kyv_library(kyv_platform_net
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/NetAddress.cpp
          ${CMAKE_CURRENT_LIST_DIR}/NetSeam.cpp
          ${CMAKE_CURRENT_LIST_DIR}/NetCrypto.cpp
          ${CMAKE_CURRENT_LIST_DIR}/NetHost.cpp
          ${CMAKE_CURRENT_LIST_DIR}/DatagramSocket.cpp
  PRIVATE_LIBS PkgConfig::KYV_ENET PkgConfig::KYV_SODIUM)
