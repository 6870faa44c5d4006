#pragma once

#include <QWidget>

class AsyncValueViewBase;
class PageScaffold;

/// A page's body on the surface colour (the grey behind cards), holding one widget.
class SurfacePage : public QWidget
{
    Q_OBJECT

public:
    explicit SurfacePage(QWidget *content, QWidget *parent = nullptr);
};

/// The body of a page that shows one loaded record: `view` on the surface colour, and its
/// refresh button, when it has one, in the app bar.
void showRecordView(PageScaffold &page, AsyncValueViewBase *view);
