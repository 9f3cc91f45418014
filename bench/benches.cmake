# The preference store's write latency against a raw write plus fdatasync.
add_executable(bench_store bench_store.cpp)
target_link_libraries(bench_store PRIVATE nl_prefs Threads::Threads nl_warnings)
