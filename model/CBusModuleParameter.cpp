#include "model/CBusModuleParameter.h"

CBusModuleParameter::CBusModuleParameter(const QString& ownName, QString suffix)
    : CMemoryParameterObject(ownName), m_OwnName(ownName), m_Suffix(std::move(suffix)) {}

void CBusModuleParameter::setModuloPos(qint16 position) {
    m_ModuloPos = position;
    setClassName(QStringLiteral("CQdxModulo%1").arg(position, 2, 10, QChar(u'0')) + m_Suffix);
}

bool CBusModuleParameter::VerifySameClass(const ICopyClass& Dst, const ICopyClass& Src) const {
    const auto passes = [this](const QString& name) {
        return name.contains(QStringLiteral("CQdxModulo")) || name.contains(m_OwnName);
    };
    return passes(Dst.ClassName()) && passes(Src.ClassName());
}

QString CBusModuleParameter::BaseColumn(int column) {
    return QStringLiteral("m_Base") + QString::number(column, 16).toUpper().rightJustified(2, u'0');
}

void CBusModuleParameter::CopyPositionFrom(const CBusModuleParameter& other) {
    m_ModuloPos = other.m_ModuloPos;
    setClassName(other.ClassName());
}
