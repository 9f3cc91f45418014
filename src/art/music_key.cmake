# Writes OUT, a header with the key of the code that makes the music: a hash of the files that
# decide its samples (INPUTS, separated by |) and of the compiler and flags that build them
# (BUILD). Music kept between runs is trusted only under the same key. OUT is rewritten only
# when the key changes.
set(_all "${BUILD}")
string(REPLACE "|" ";" _inputs "${INPUTS}")
foreach(_f ${_inputs})
  file(SHA256 "${_f}" _h)
  string(APPEND _all ";${_h}")
endforeach()
string(SHA256 _key "${_all}")
string(SUBSTRING "${_key}" 0 16 _key)
set(_text "// Made by src/art/music_key.cmake at build time.\n#pragma once\n\n#include <cstdint>\n\nnamespace nl::art {\ninline constexpr std::uint64_t kMusicCodeKey = 0x${_key}ULL;\n}\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" _old)
endif()
if(NOT _old STREQUAL _text)
  file(WRITE "${OUT}" "${_text}")
endif()
