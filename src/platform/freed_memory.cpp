#include "platform/freed_memory.hpp"

#include <malloc.h>

namespace quorvane::platform {

void return_freed_memory() { malloc_trim(0); }

}  // namespace quorvane::platform
