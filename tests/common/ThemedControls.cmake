kyv_test_sources(common_themed_tests LABEL themed SOURCES
  ThemedButtonTest.cpp ThemedTextTest.cpp SpinnerTest.cpp)
kyv_test_sources(common_themed_tests LABEL editor-road SOURCES ButtonCornersTest.cpp)
