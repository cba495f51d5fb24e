// The C++ standard the library's headers are written in: a file compiled below C++20
// stops at its first include of them with one error that names the flag, instead of the
// dozens the headers' C++20 code would give. Every other header includes this one first.
#pragma once

#if __cplusplus < 202002L && !(defined(_MSVC_LANG) && _MSVC_LANG >= 202002L)
#error "the quib headers need C++20: compile with -std=c++20 or later (MSVC: /std:c++20)"
// GCC and Clang go on after #error; a header that cannot be found ends the compile.
#include <quib/cmdline/cxx20_required>
#endif
