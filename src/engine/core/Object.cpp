/*
 * Numbers objects from one process-wide atomic counter, starting at 1.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<std::uint64_t> g_nextId{1};
}

Object::Object() : id_(g_nextId.fetch_add(1, std::memory_order_relaxed)) {}
Object::~Object() = default;

}  // namespace engine
