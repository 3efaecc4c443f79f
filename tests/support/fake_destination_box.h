// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "copy/destination_check.h"

#include <QString>

namespace quillet::test {

/// A DestinationBox that records focus and selection; its text is 10 pixels a character wide.
class FakeDestinationBox : public DestinationBox {
  public:
    QString boxText;
    QString toolTip;
    int width = 200;
    int focusCount = 0;
    int selectAllCount = 0;

    QString text() const override { return boxText; }
    void setText(const QString& text) override
    {
        boxText = text;
        txtDestination_Change(*this);  // the real box raises its change notification
    }
    void setFocus() override { ++focusCount; }
    void selectAll() override { ++selectAllCount; }
    int textWidth(const QString& text) const override { return static_cast<int>(text.size()) * 10; }
    int boxWidth() const override { return width; }
    void setToolTip(const QString& text) override { toolTip = text; }
};

}  // namespace quillet::test
