// Its own button it may find by name; another folder's toolbar it may not.
void addExportButton(QWidget* page) {
    auto* toolbar = page->findChild<ui::Toolbar*>(QStringLiteral("sPanel4"));
    toolbar->addButton(QStringLiteral("导出"), QStringLiteral("exportButton"));
    page->findChild<QPushButton*>(QStringLiteral("exportButton"))->click();
    page->findChild<QWidget*>(QStringLiteral("qt_calendar_calendarview"));
}
