// The fixed catalogue: eight kinds of jellyfish (38 individuals), eight tanks, eight
// backgrounds. Every other part of the game looks its numbers up here.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace nl::catalogue {

inline constexpr int kKinds = 8;
inline constexpr int kIndividuals = 38;
inline constexpr int kTanks = 8;
inline constexpr int kBackgrounds = 8;
inline constexpr int kTankSpace = 8;
inline constexpr int kExtraTanksMax = 7;

struct Kind {
    int number;  // 1..8
    std::string_view japanese;
    std::string_view english;
    int individuals;  // also the most that can be owned
    int space;        // space taken in a tank
    int price;
    int tap_points;   // points per tap
    int tick_points;  // points per income tick
    int first_index;  // global index of individual 1
};

inline constexpr std::array<Kind, kKinds> kKindTable{{
    {1, "みずくらげ", "Aurelia", 8, 1, 1000, 1, 1, 1},
    {2, "むらさきくらげ", "Thysanostoma", 4, 2, 10000, 2, 2, 9},
    {3, "あかくらげ", "Chrysaora", 1, 8, 30000, 3, 3, 13},
    {4, "たこくらげ", "Mastigias", 8, 1, 50000, 4, 4, 14},
    {5, "あまくさくらげ", "Sanderia", 4, 2, 150000, 5, 5, 22},
    {6, "かぶとくらげ", "Order Lobatea", 8, 1, 200000, 6, 6, 26},
    {7, "はながさくらげ", "Olindias", 4, 2, 500000, 7, 7, 34},
    {8, "おきくらげ", "Pelagia", 1, 8, 1000000, 8, 8, 38},
}};

// Kind 1..8; the caller checks the range.
inline const Kind& kind(int k) {
    return kKindTable[static_cast<std::size_t>(k - 1)];
}
inline bool valid_kind(int k) {
    return k >= 1 && k <= kKinds;
}

// One individual: kind K, number I within the kind, global index 1..38 in catalogue order.
struct Individual {
    int kind;
    int number;
    int index;
};

// All 38 in catalogue order (kind 1 no. 1..8, kind 2 no. 1..4, ...).
const std::array<Individual, kIndividuals>& individuals();
// By global index 1..38.
inline const Individual& individual(int index) {
    return individuals()[static_cast<std::size_t>(index - 1)];
}
// Global index of individual I of kind K, or 0 when there is no such individual.
int index_of(int kind, int number);

// "_01" .. "_08": the suffix of instance names.
std::string suffix(int number);
// "k_1" .. "k_8": the template name of a kind; instances are "k_K(Clone)" + suffix.
std::string template_name(int kind);
std::string instance_name(int kind, int number);
// The store keys of an individual are keys::kurage_p and keys::k_name.

// Price of the next tank by extra tanks already bought (0..6); with all 7 bought there is none.
inline constexpr std::array<int, 7> kTankPrices{10000,  20000,  30000, 100000,
                                                200000, 400000, 600000};

struct Background {
    int number;  // 0..7
    int price;   // 0 for the free background 0
    std::string_view japanese;
    std::string_view english;
};

inline constexpr std::array<Background, kBackgrounds> kBackgroundTable{{
    {0, 0, "背景1", "background1"},
    {1, 10000, "背景2", "background2"},
    {2, 20000, "背景3", "background3"},
    {3, 50000, "背景4", "background4"},
    {4, 100000, "背景5", "background5"},
    {5, 300000, "背景6", "background6"},
    {6, 500000, "背景7", "background7"},
    {7, 1000000, "背景8", "background8"},
}};

// The shown tank is a tank index 0..7 (tank number 1..8); backgrounds are numbered 0..7.
inline constexpr bool valid_tank_index(int i) {
    return i >= 0 && i < kTanks;
}
inline constexpr bool valid_background(int b) {
    return b >= 0 && b < kBackgrounds;
}

// Placement values: 0 not owned, 1 in storage, 2..9 living in tank index 0..7.
inline constexpr int kNotOwned = 0;
inline constexpr int kInStorage = 1;
inline constexpr int placement_of_tank(int tank_index) {
    return tank_index + 2;
}
inline constexpr bool lives_in_a_tank(int placement) {
    return placement >= 2 && placement <= 9;
}

}  // namespace nl::catalogue
