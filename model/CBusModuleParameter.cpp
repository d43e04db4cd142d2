/*
 * Ties a bus-module object to its position: setting the position also renames the object, and the
 * table name and register block in the header follow from that name and number. The archive column
 * names are built once and shared.
 */
#include "model/CBusModuleParameter.h"

CBusModuleParameter::CBusModuleParameter(const QString& ownName, QString suffix)
    : CMemoryParameterObject(ownName), m_OwnName(ownName), m_Suffix(std::move(suffix)) {}

void CBusModuleParameter::setModuloPos(qint16 position) {
    m_ModuloPos = position;
    // Position 3 with suffix "_QdxS" gives "CQdxModulo03_QdxS"; TableName keeps its first 12
    // characters, "CQdxModulo03".
    setClassName(QStringLiteral("CQdxModulo%1").arg(position, 2, 10, QChar(u'0')) + m_Suffix);
}

bool CBusModuleParameter::VerifySameClass(const ICopyClass& Dst, const ICopyClass& Src) const {
    const auto passes = [this](const QString& name) {
        return name.contains(QStringLiteral("CQdxModulo")) || name.contains(m_OwnName);
    };
    return passes(Dst.ClassName()) && passes(Src.ClassName());
}

QString CBusModuleParameter::BaseColumn(int column) {
    const auto name = [](int c) {
        return QStringLiteral("m_Base") + QString::number(c, 16).toUpper().rightJustified(2, u'0');
    };
    // Asked for once per column on every save and load of a module: made once.
    static const QStringList names = [&name] {
        QStringList all;
        for (int c = 0; c <= 0xFF; ++c)
            all.append(name(c));
        return all;
    }();
    // Column 26 gives "m_Base1A"; a number outside 0..255 is formatted on the spot instead of
    // indexing past the list.
    return column >= 0 && column < names.size() ? names.at(column) : name(column);
}

void CBusModuleParameter::CopyPositionFrom(const CBusModuleParameter& other) {
    m_ModuloPos = other.m_ModuloPos;
    setClassName(other.ClassName());
}
