// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QString>

namespace quillet {

/// The answers of the overwrite question.
namespace OverwriteAnswer {
inline constexpr int Replace = 0;
inline constexpr int Skip = 1;
inline constexpr int Cancel = 2;
}  // namespace OverwriteAnswer

/// The values through which the overwrite question answers the copy run. Owned by the run; the
/// question (a window, the terminal, a test) writes them through ask() and answer().
struct OverwriteState {
    QString OverwritePath;  // the destination path that exists
    int OverwriteChoice = OverwriteAnswer::Cancel;
    bool OverwriteForAll = false;  // the last Replace or Skip holds for the rest of the run

    /// A new question is put: until a button is pressed the answer is Cancel, so closing the
    /// question without one stops the run. Returns the question's text.
    QString ask();

    /// A button was pressed: 0 Replace, 1 Skip, 2 Cancel. "Do the same for all files" holds only
    /// for Replace and Skip.
    void answer(int Index, bool sameForAll);
};

/// "File already exists: "<path>". Replace it?"
QString overwriteQuestionText(const QString& path);

/// Puts the overwrite question to the user. The window shows frmOverwrite modally; the command
/// line asks on the terminal or answers from its options; tests answer as they are told.
class OverwriteAsker {
  public:
    virtual ~OverwriteAsker() = default;

    /// Asks about state.OverwritePath and answers through state.answer() (or not at all: the
    /// window closed by its close box).
    virtual void askOverwrite(OverwriteState& state) = 0;
};

}  // namespace quillet
