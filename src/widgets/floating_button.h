#pragma once

#include "widgets/quib/quib_button.h"

/// The kit's primary button floating in the bottom-right corner of the widget it is made
/// over, above that widget's other children, following its size.
class FloatingButton : public QuibButton
{
    Q_OBJECT

public:
    static constexpr int kMargin = 16;

    FloatingButton(const QString &label, const QString &icon, std::function<void()> onPressed,
        QWidget *over);

    /// The height a list under the button keeps free below its last row, so the button never
    /// covers it.
    [[nodiscard]] int clearance() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
};
