# The log list with its window and file, and the file processor.
kyv_test_sources(common_themed_tests LABEL tools SOURCES LogWindowTest.cpp FileProcessorTest.cpp)
# A name two folders of the search path list is collected for each.
kyv_test_sources(common_themed_tests LABEL as-given SOURCES FileProcessorTwiceListedTest.cpp)
