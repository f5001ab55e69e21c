# Themed entry boxes, drop-down and colour lists, and the tint editor.
kyv_test_sources(common_themed_tests LABEL themed SOURCES ThemedEntriesTest.cpp SegmentColorPickerTest.cpp)
