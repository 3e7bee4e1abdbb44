# The report benchmark (bench/report_bench.cpp): the library's print of an
# order to PDF against plain QPainter on a QPdfWriter.
add_executable(report_bench ${PROJECT_SOURCE_DIR}/bench/report_bench.cpp $<TARGET_OBJECTS:report_rules>)
target_link_libraries(report_bench PRIVATE report_print quintar_testdata Qt6::Widgets Qt6::PrintSupport benchmark::benchmark)
target_include_directories(report_bench PRIVATE ${PROJECT_SOURCE_DIR}/report ${PROJECT_SOURCE_DIR}/bench)
