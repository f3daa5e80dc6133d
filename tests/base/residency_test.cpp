#include <cstdint>
#include <cstdlib>
#include <memory>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "base/exceptions.h"
#include "base/residency.h"

namespace Qel {
namespace {

struct IShape {
    virtual ~IShape() = default;
    virtual int Corners() const = 0;
};

struct Square final : IShape {
    int Corners() const override { return 4; }
};

/// Whether the page at `address` is in the program's memory, from the kernel's table of its pages.
bool IsResident(const std::byte* address) {
    const int pages = open("/proc/self/pagemap", O_RDONLY);
    std::uint64_t entry = 0;
    const auto at = static_cast<off_t>(reinterpret_cast<std::uintptr_t>(address) / 4096 * sizeof entry);
    const bool read = pread(pages, &entry, sizeof entry, at) == sizeof entry;
    close(pages);
    if (!read) {
        throw IOException("The table of the program's pages cannot be read");
    }
    return (entry >> 63) != 0;
}

// The pages of the tables leave the program's memory, the program's own among them, and what the loader wrote with
// them, such as the tables of virtual calls and of exceptions' types, still works; a read brings a page back.
TEST(Residency, LetsGoOfThePagesOfTheRelocationsOfTheProgramAndItsLibraries) {
    const std::vector<std::span<const std::byte>> forgotten = Residency::ForgetRelocations();
    ASSERT_GE(forgotten.size(), 2U) << "the program's and the standard library's";
    const auto own = reinterpret_cast<const std::byte*>(&IsResident);
    EXPECT_LT(std::abs(forgotten.front().data() - own), std::ptrdiff_t{64} << 20) << "the program comes first";
    for (const std::span<const std::byte> pages : forgotten) {
        EXPECT_EQ(pages.size() % 4096, 0U);
        for (std::size_t offset = 0; offset < pages.size(); offset += 4096) {
            EXPECT_FALSE(IsResident(pages.data() + offset)) << offset;
        }
    }
    const std::unique_ptr<IShape> shape = std::make_unique<Square>();
    EXPECT_EQ(shape->Corners(), 4);
    EXPECT_THROW(throw InvalidOperationException("thrown"), Exception);
    static_cast<void>(*static_cast<const volatile std::byte*>(forgotten.front().data()));
    EXPECT_TRUE(IsResident(forgotten.front().data()));
}

} // namespace
} // namespace Qel
