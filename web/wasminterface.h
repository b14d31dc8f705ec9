// The calculation module's interface as numbers, written once: binding.cpp builds
// vessmar.wasm with them, and page.cpp writes them into page.json ("module"), from which
// the page hands them to its loader, vessmar.js, which restates none of them.
#pragma once

#include "form/press.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vessmar::web {

// The three texts a call reads, each in a slot of its own (vessmarInput's first argument).
enum Slot : std::uint32_t { inputN, inputK, inputSymbol, slotCount };

// vessmarPress's argument: which decimal symbol a press takes.
enum Symbol : std::uint32_t { symbolNone, symbolGiven, symbolUnread };

// The name the page gives a press's outcome, by PressOutcome::Kind; "" for a value that is
// none of its. No default: a kind without its name here fails every build that treats
// warnings as errors (-Wswitch, every preset but "run").
constexpr std::string_view outcomeKindName(PressOutcome::Kind kind) {
    switch (kind) {
    case PressOutcome::Kind::Answer:
        return "answer";
    case PressOutcome::Kind::OrderBox:
        return "orderBox";
    case PressOutcome::Kind::Nothing:
        return "nothing";
    case PressOutcome::Kind::ErrorBox:
        return "errorBox";
    }
    return {};
}

// How many values an enumeration has whose values run from 0 without a gap, counted by
// its names: up to the first value `name` gives no name.
template <class Enum, class Name> constexpr std::size_t namedValues(Name name) {
    std::size_t count = 0;
    while (!name(static_cast<Enum>(count)).empty())
        ++count;
    return count;
}

inline constexpr std::size_t outcomeKinds = namedValues<PressOutcome::Kind>(outcomeKindName);

// The result's kind when an unread symbol is needed: the first value after the outcome
// kinds.
inline constexpr std::uint32_t symbolNeeded = outcomeKinds;

} // namespace vessmar::web
