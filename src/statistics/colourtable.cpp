/*
 * Implements the process-wide random sequence and the colour table built from it. build() draws
 * three channels per candidate, tests each candidate with reject() and stores it. Every draw
 * advances the one shared generator, so a second build without restartRandom() gives other
 * colours.
 */
#include "statistics/colourtable.h"

#include <cstdlib>
#include <random>

namespace statistics {

namespace {

std::mt19937& generator() {
    static std::mt19937 g(kRandomSeed);
    return g;
}

bool grey(int r, int g, int b) {
    return std::abs(r - b) <= 9 && std::abs(r - g) <= 9 && std::abs(g - b) <= 9;
}

int channel() {
    // Scales [0, 1) to 0..135 and adds 120, so each channel lies in 120..255; for example, 0.5
    // gives 188.
    return int(nextRandom() * 136) + 120;
}

} // namespace

double nextRandom() {
    // Dividing by 2^32 keeps even the largest 32-bit output below 1.
    return double(generator()()) / 4294967296.0;
}

void restartRandom() {
    generator().seed(kRandomSeed);
}

void ColourTable::clear() {
    m_entries.fill(Rgb{});
}

bool ColourTable::reject(int red, int green, int blue) const {
    for (const Rgb& e : m_entries) {
        // Entries fill in order and every channel is at least 120, so a red of 0 marks the end of
        // the filled part.
        if (e.red == 0) // the first entry not yet filled
            return false;
        if (std::abs(e.red - red) <= kCloseness && std::abs(e.green - green) <= kCloseness &&
            std::abs(e.blue - blue) <= kCloseness)
            return true;
        if (grey(red, green, blue))
            return true;
    }
    return false;
}

void ColourTable::build() {
    clear();
    for (Rgb& entry : m_entries) {
        Rgb candidate;
        for (int draw = 0; draw < kMaxDraws; ++draw) {
            candidate.red = channel();
            candidate.green = channel();
            candidate.blue = channel();
            if (!reject(candidate.red, candidate.green, candidate.blue))
                break;
        }
        entry = candidate;
    }
}

int ColourTable::nextChartIndex() {
    return int(nextRandom() * kChartColours);
}

} // namespace statistics
