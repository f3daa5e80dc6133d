// What nearly every file includes. Nothing of ours belongs here: a change rebuilds everything.
#include <algorithm>
#include <any>
#include <array>
#include <atomic>
#include <bit>
#include <bitset>
#include <cassert>
#include <charconv>
#include <chrono>
#include <cmath>
#include <compare>
#include <concepts>
#include <condition_variable>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>
#include <numeric>
#include <optional>
#include <queue>
#include <ranges>
#include <set>
#include <shared_mutex>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Standard types that nearly every file instantiates, so that they are instantiated once, here.
static_assert(sizeof(std::optional<int>) > 0);
static_assert(sizeof(std::optional<std::string>) > 0);
static_assert(std::is_copy_constructible_v<std::shared_ptr<bool>>);
static_assert(std::is_copy_constructible_v<std::weak_ptr<bool>> && std::is_move_assignable_v<std::weak_ptr<bool>>);
static_assert(sizeof(std::vector<std::exception_ptr>) > 0);
