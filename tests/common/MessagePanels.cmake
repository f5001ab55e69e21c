# The scrolling line box of the message panels and the log window.
kyv_test_sources(common_themed_tests LABEL tools SOURCES TextBoxTest.cpp)
