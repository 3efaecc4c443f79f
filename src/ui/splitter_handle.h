// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "ui/form_layout.h"

#include <QWidget>

#include <functional>

namespace quillet {

/// One splitter handle between two lists: a 3-px strip that reports press, move and release.
class SplitterHandle : public QWidget {
    Q_OBJECT
  public:
    SplitterHandle(int index, QWidget* parent);
    std::function<void(int index)> onPress;
    std::function<void(int index, int pointerX)> onMove;
    std::function<void(int index)> onRelease;
    void setColour(layout::HandleColour colour);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    int m_index;
};

}  // namespace quillet
