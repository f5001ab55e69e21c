# The log list with its window and file, and the file processor.
kyv_test_sources(common_themed_tests LABEL tools SOURCES LogWindowTest.cpp FileProcessorTest.cpp)
