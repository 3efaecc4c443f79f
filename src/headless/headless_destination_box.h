// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "copy/destination_check.h"

#include <QString>

namespace quillet {

/// The destination box held in memory, wide enough for any path.
class HeadlessDestinationBox : public DestinationBox {
  public:
    QString text() const override { return m_text; }
    void setText(const QString& text) override { m_text = text; }
    void setFocus() override {}
    void selectAll() override {}
    int textWidth(const QString& text) const override { return static_cast<int>(text.size()); }
    int boxWidth() const override { return 1 << 20; }
    void setToolTip(const QString&) override {}

  private:
    QString m_text;
};

}  // namespace quillet
