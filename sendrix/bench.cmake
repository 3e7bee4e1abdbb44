# The transfer benchmark (bench/sendrix_bench.cpp): the library's exports
# against the curl command-line tool, both to pyftpdlib on loopback.
add_executable(sendrix_bench ${PROJECT_SOURCE_DIR}/bench/sendrix_bench.cpp)
target_link_libraries(sendrix_bench PRIVATE sendrix qipc qplatform quintar_ftpserver Qt6::Widgets benchmark::benchmark)
target_include_directories(sendrix_bench PRIVATE ${PROJECT_SOURCE_DIR}/bench)
