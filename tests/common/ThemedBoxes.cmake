# Message, input and wait boxes and the tool tip.
kyv_test_sources(common_themed_tests LABEL themed
  SOURCES ThemedMessageBoxTest.cpp ThemedWaitBoxTest.cpp PopupHelpTest.cpp)
kyv_test_sources(common_themed_tests LABEL as-given SOURCES ThemedMessageTextTest.cpp)
