#pragma once
// The charts' colour table and the program's pseudo-random sequence.
//
// The sequence is the same at every start of the program, so a given data set gets the
// same colours each time the program is run: it is the 32-bit Mersenne Twister
// (std::mt19937, whose output the C++ standard fixes on every platform) seeded with the
// constant kRandomSeed; a number in [0, 1) is the next output divided by 2^32. It is one
// sequence for the whole process: every use draws its next numbers.

#include <array>
#include <cstdint>

namespace statistics {

constexpr std::uint32_t kRandomSeed = 5489u;

// The next number of the program's sequence, in [0, 1).
double nextRandom();
// Starts the sequence again from its beginning (what a fresh start of the program does).
void restartRandom();

struct Rgb {
    int red = 0, green = 0, blue = 0;
};

// 200 light colours (each channel 120..255), none grey, none close to an earlier one.
class ColourTable {
public:
    static constexpr int kSize = 200;
    // The charts use the entries 0..kChartColours-1.
    static constexpr int kChartColours = 191;
    // Channels of two colours within this distance of each other, all three, are too close.
    static constexpr int kCloseness = 14;

    // Empties the table and fills every entry with random colours, drawing candidates until
    // reject() lets one pass (after kMaxDraws refused candidates the last one is taken, so
    // that building can never hang).
    void build();
    static constexpr int kMaxDraws = 10000;
    // True when the candidate must be refused: walking the filled entries from the first,
    // one close to the candidate, or (once there is a filled entry) a grey candidate. The
    // first colour is therefore never refused.
    bool reject(int red, int green, int blue) const;
    void clear();

    const Rgb& at(int index) const { return m_entries.at(std::size_t(index)); }
    void set(int index, const Rgb& colour) { m_entries.at(std::size_t(index)) = colour; }

    // A colour index for a chart slice: the integer part of (next random × 191).
    static int nextChartIndex();

private:
    std::array<Rgb, kSize> m_entries{};
};

} // namespace statistics
