# The install-media look-up with its disc question, and the movie window.
kyv_test_sources(common_themed_tests LABEL themed SOURCES InstallMediaTest.cpp MovieWindowTest.cpp)
