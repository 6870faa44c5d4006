#pragma once

#include "widgets/forms/form_frame.h"

#include <QWidget>

class AsyncValueViewBase;
class QBoxLayout;

/// A form inside a record's page (a detail page): a section title over the form in a card of
/// its own. It belongs to the page, not to the body a reload of the record replaces: the body
/// places it (placeIn()) and, whenever the record's view goes for its spinner or an error, it
/// is held back out of sight, so what is being typed outlives every reload.
class AdminFormSection : public QWidget
{
    Q_OBJECT

public:
    /// `page` holds the section while no body shows it.
    AdminFormSection(const QString &title, FormFrame::Options options, QWidget *page);
    ~AdminFormSection() override;

    [[nodiscard]] FormFrame &form() const { return *m_form; }

    /// Shows the section at the end of `column`, a body's.
    void placeIn(QBoxLayout *column);
    /// Out of sight, held by the page (a record that takes no more of this form).
    void hold();
    /// Holds the section back whenever `view`, the record's, goes for its spinner or an error.
    void follow(AsyncValueViewBase *view);

private:
    FormFrame *m_form;
    QWidget *m_page;
};
