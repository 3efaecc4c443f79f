// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QString>
#include <QStringView>

namespace quillet {

/// The one rule by which Quillet ignores letter case: a text's caseless key is its Unicode full
/// case folding (the default mappings, without the Turkic ones). Two texts are one name ignoring
/// case when their keys are equal: ΟΔΟΣ and οδος (final sigma), STRASSE and straße, ABBA and
/// Abba. Used alike for grouping artists and albums, reusing folders, unique file names and
/// finding files on the device; never for an order shown to the user (that is the collator's).
/// Text in ASCII, nearly every name, is folded here without the Unicode tables; a text that has
/// no capital letter in it is handed back itself, without a copy.
QString caselessKey(const QString& text);
QString caselessKey(QStringView text);

/// Whether `a` and `b` have one caseless key; without building either key when both are ASCII.
bool sameCaseless(QStringView a, QStringView b);

}  // namespace quillet
