# The preference store's write latency against a raw write plus fdatasync.
add_executable(bench_store bench_store.cpp)
target_link_libraries(bench_store PRIVATE nl_prefs Threads::Threads nl_warnings)
# The engine's frame with 200 busy objects against an empty frame.
add_executable(bench_engine bench_engine.cpp)
target_link_libraries(bench_engine PRIVATE nl_engine nl_prefs nl_warnings)
# The aquarium: eight jellyfish while feeding against an empty frame.
add_executable(bench_aquarium bench_aquarium.cpp)
target_link_libraries(bench_aquarium PRIVATE nl_app nl_scenes nl_warnings)
# The window benches run the game in a window as the gallery does (tests/window).
if(TARGET nl_sdl AND TARGET nl_scenes)
  pkg_check_modules(NL_BENCH_SDL REQUIRED IMPORTED_TARGET sdl2 epoxy)
  function(nl_window_bench name)
    add_executable(${name} ${name}.cpp)
    target_link_libraries(${name} PRIVATE nl_app nl_scenes PkgConfig::NL_BENCH_SDL nl_warnings)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/window)
  endfunction()
  # "main_s" with eight jellyfish against an empty SDL window, each in its own process.
  nl_window_bench(bench_window)
  # The look: the heaviest tanks to draw while feeding against an empty SDL window.
  nl_window_bench(bench_window_look)
  # The shops' live pictures: the jellyfish shop and the roster with and without them.
  nl_window_bench(bench_window_shop)
endif()
# Game seconds per wall second: headless on a memory store, and through the driver on SQLite.
add_executable(bench_simulation bench_simulation.cpp)
target_link_libraries(bench_simulation PRIVATE nl_app nl_scenes nl_warnings)
# The tank's life: how eight jellyfish use the water over ten game minutes (not a timing).
add_executable(tank_alive tank_alive.cpp)
target_link_libraries(tank_alive PRIVATE nl_app nl_scenes nl_art nl_warnings)
# Every clip rendered to WAV for listening and sox, with its render time per second of sound.
add_executable(render_sounds render_sounds.cpp)
target_link_libraries(render_sounds PRIVATE nl_art nl_warnings)
