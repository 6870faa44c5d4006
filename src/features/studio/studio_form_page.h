#pragma once

#include "widgets/pages/page_scaffold.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <functional>

class FormFrame;
class QScrollArea;
class QStackedWidget;
class QuibButton;

/// The page both studio forms share: a spinner while the item loads, then the form on the
/// page's grey; the error text in red above the buttons. After a failed load the form keeps
/// its start values, its buttons stay disabled and "Reload" tries again.
class StudioFormPage : public PageScaffold
{
    Q_OBJECT

public:
    [[nodiscard]] FormFrame *form() const { return m_form; }
    [[nodiscard]] bool isLoading() const;
    [[nodiscard]] QuibButton *reloadButton() const { return m_reload; }

protected:
    StudioFormPage(const QString &title, const QString &submitLabel, QWidget *parent);

    /// Runs `load` under the spinner; its failure shows with "Reload", which runs it again.
    /// `load` applies what it read itself, only while the page exists.
    void startLoad(std::function<QCoro::Task<>()> load);
    /// Loads the item into `page`: `read` fetches its record, `values` reads the form's values
    /// from it (failing the load when it cannot), and the page's show() puts them in while the
    /// page exists.
    template <typename Page, typename Record, typename Values>
    void loadItem(
        Page *page, std::function<QCoro::Task<Record>()> read, Values (*values)(const Record &))
    {
        const QPointer<Page> self(page);
        startLoad([self, read, values]() -> QCoro::Task<> {
            const Record record = co_await read();
            // Applied only once the whole item reads, so a failure leaves the start values.
            const Values shown = values(record);
            if (self) {
                self->show(shown);
            }
        });
    }
    /// Runs a save or publish action: busy meanwhile, the error text cleared as it starts
    /// and set from its failure.
    void runAction(std::function<QCoro::Task<>()> action);
    /// Runs a save that goes on when the page has closed: its text then shows in the main
    /// window (else the page closes with it), and so does its failure (else the error text).
    void runSave(std::function<QCoro::Task<QString>()> save);
    /// After a save: `text` as a short notice, and the page closes.
    void finish(const QString &text);
    /// A short notice in the main window, for work that ended after its page had closed.
    static void noticeInWindow(const QString &text);

private:
    void setLoadFailed(bool failed);

    QStackedWidget *m_stack;
    QScrollArea *m_scroll;
    FormFrame *m_form;
    QuibButton *m_reload;
    std::function<QCoro::Task<>()> m_load;
};
