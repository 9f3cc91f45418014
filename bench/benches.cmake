# The preference store's write latency against a raw write plus fdatasync.
add_executable(bench_store bench_store.cpp)
target_link_libraries(bench_store PRIVATE nl_prefs Threads::Threads nl_warnings)
# The engine's frame with 200 busy objects against an empty frame.
add_executable(bench_engine bench_engine.cpp)
target_link_libraries(bench_engine PRIVATE nl_engine nl_prefs nl_warnings)
# The aquarium: eight jellyfish while feeding against an empty frame.
add_executable(bench_aquarium bench_aquarium.cpp)
target_link_libraries(bench_aquarium PRIVATE nl_app nl_scenes nl_warnings)
# The window: "main_s" with eight jellyfish against an empty SDL window, each in its own process.
if(TARGET nl_sdl AND TARGET nl_scenes)
  pkg_check_modules(NL_BENCH_SDL REQUIRED IMPORTED_TARGET sdl2 epoxy)
  add_executable(bench_window bench_window.cpp)
  target_link_libraries(bench_window PRIVATE nl_app nl_scenes PkgConfig::NL_BENCH_SDL nl_warnings)
  # The game in a window is the gallery's too.
  target_include_directories(bench_window PRIVATE ${PROJECT_SOURCE_DIR}/tests/window)
endif()
# The look: the heaviest tanks to draw while feeding against an empty SDL window.
if(TARGET nl_sdl AND TARGET nl_scenes)
  add_executable(bench_window_look bench_window_look.cpp)
  target_link_libraries(bench_window_look PRIVATE nl_app nl_scenes PkgConfig::NL_BENCH_SDL
    nl_warnings)
  target_include_directories(bench_window_look PRIVATE ${PROJECT_SOURCE_DIR}/tests/window)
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
# The shops' live pictures: the jellyfish shop and the roster with and without them.
if(TARGET nl_sdl AND TARGET nl_scenes)
  add_executable(bench_window_shop bench_window_shop.cpp)
  target_link_libraries(bench_window_shop PRIVATE nl_app nl_scenes PkgConfig::NL_BENCH_SDL
    nl_warnings)
  target_include_directories(bench_window_shop PRIVATE ${PROJECT_SOURCE_DIR}/tests/window)
endif()
