#pragma once
// The coroutine library under one name. Standard libraries that predate C++20's <coroutine> (the
// libc++ that Debian's Emscripten ships, for one) still have the same types in
// <experimental/coroutine>; the compiler side is the same in both.
#if __has_include(<coroutine>)
#include <coroutine>
namespace platform::co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace platform::co
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace platform::co {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace platform::co
#else
#error "no coroutine library: neither <coroutine> nor <experimental/coroutine> is available"
#endif
