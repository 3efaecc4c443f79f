// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "copy/destination_check.h"

class QLineEdit;

namespace quillet {

/// The destination box txtDestination as the copy run's DestinationBox. The window owns the box.
class DestinationBoxAdapter : public DestinationBox {
  public:
    explicit DestinationBoxAdapter(QLineEdit& box) : m_box(box) {}
    QString text() const override;
    void setText(const QString& text) override;
    void setFocus() override;
    void selectAll() override;
    int textWidth(const QString& text) const override;
    int boxWidth() const override;
    void setToolTip(const QString& text) override;

  private:
    QLineEdit& m_box;
};

}  // namespace quillet
