// A page's toolbar names itself.
Toolbar::Toolbar(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("sPanel4"));
}
