#include "AllocationCounter.h"

#include <cerrno>
#include <cstddef>

namespace {
// Plain thread-local data of the executable lives in its static TLS block: reading it never allocates.
thread_local std::uint64_t allocations = 0;
thread_local int uncounted_depth = 0;

void count_one() {
  if (uncounted_depth == 0) ++allocations;
}
}  // namespace

std::uint64_t allocation::count() {
  return allocations;
}

allocation::Uncounted::Uncounted() {
  ++uncounted_depth;
}

allocation::Uncounted::~Uncounted() {
  --uncounted_depth;
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer owns malloc; it calls these hooks on every allocation and release instead. Its runtime
// exports the installer; g++ ships no header declaring it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*));

namespace {
void on_malloc(const volatile void*, std::size_t) {
  count_one();
}
void on_free(const volatile void*) {}
[[maybe_unused]] const int installed = __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free);
}  // namespace

#else
// glibc's own allocator under its exported internal names; replacing the public ones in the
// executable makes every library's calls come here first.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t size) {
  count_one();
  return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
  count_one();
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
  count_one();
  return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
  count_one();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
  count_one();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  count_one();
  void* p = __libc_memalign(alignment, size);
  if (!p && size != 0) return ENOMEM;
  *out = p;
  return 0;
}
void free(void* p) {
  __libc_free(p);
}
}
#endif
