# The inter-program benchmark (bench/ipc_bench.cpp); included from bench/.
add_executable(ipc_bench ${PROJECT_SOURCE_DIR}/bench/ipc_bench.cpp)
target_link_libraries(ipc_bench PRIVATE qipc Qt6::Core Qt6::Network benchmark::benchmark)
