/*
 * Builds the list of individuals from kKindTable on first use, and turns a kind and number into a
 * global index or object name.
 */
#include "state/catalogue.h"

namespace nl::catalogue {

const std::array<Individual, kIndividuals>& individuals() {
    static const std::array<Individual, kIndividuals> table = [] {
        std::array<Individual, kIndividuals> t{};
        std::size_t i = 0;
        // The running count must match each first_index, which index_of relies on, and the
        // individuals must total kIndividuals to fill t exactly.
        for (const Kind& k : kKindTable)
            for (int n = 1; n <= k.individuals; ++n, ++i)
                t[i] = Individual{k.number, n, static_cast<int>(i) + 1};
        return t;
    }();
    return table;
}

int index_of(int kind_number, int number) {
    if (!valid_kind(kind_number)) return 0;
    const Kind& k = kind(kind_number);
    if (number < 1 || number > k.individuals) return 0;
    // Kind 4 number 3 gives 14 + 3 - 1 = 16.
    return k.first_index + number - 1;
}

std::string suffix(int number) {
    return "_0" + std::to_string(number);
}

std::string template_name(int kind_number) {
    return "k_" + std::to_string(kind_number);
}

std::string instance_name(int kind_number, int number) {
    return template_name(kind_number) + "(Clone)" + suffix(number);
}

}  // namespace nl::catalogue
