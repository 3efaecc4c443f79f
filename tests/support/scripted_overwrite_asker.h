// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "copy/overwrite_answer.h"

#include <QStringList>

#include <deque>
#include <optional>

namespace quillet::test {

/// An OverwriteAsker that records the questions and presses the scripted buttons; a scripted
/// nothing (or an empty script) closes the question without a button, as the close box does.
class ScriptedOverwriteAsker : public OverwriteAsker {
  public:
    struct Press {
        int index;
        bool sameForAll = false;
    };
    std::deque<std::optional<Press>> presses;
    QStringList questions;

    void askOverwrite(OverwriteState& state) override
    {
        questions << state.ask();
        if (presses.empty())
            return;
        const std::optional<Press> press = presses.front();
        presses.pop_front();
        if (press)
            state.answer(press->index, press->sameForAll);
    }
};

}  // namespace quillet::test
