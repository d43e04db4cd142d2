#pragma once

#include "model/CMemoryParameterObject.h"

// What the classes of a bus position (empty position, string, I/O and
// environment module) share. Setting the position names the object
// "CQdxModulo" + two digits + a suffix of its kind, so every position of a
// group has a key of its own; the archive table is the position's
// ("CQdxModulo" + two digits), shared by whichever class holds it, with the 32
// columns m_Base00 .. m_Base1F; the address groups lie in the position's block
// of the master's memory, which starts at register 224 + 32 x position.
class CBusModuleParameter : public CMemoryParameterObject {
public:
    qint16 ModuloPos() const { return m_ModuloPos; }
    void setModuloPos(qint16 position);

    // True when both class names contain "CQdxModulo" or this class's own name,
    // so objects of two positions pass.
    bool VerifySameClass(const ICopyClass& Dst, const ICopyClass& Src) const override;

    // m_AddressGroup holds the groups' offsets from the position's block.
    qint16 StartAddressGroup(qint16 nGroup) const override {
        return static_cast<qint16>(ModuleBlock(m_ModuloPos) + m_AddressGroup.Start(nGroup));
    }

    static constexpr int BaseColumnCount = 32;
    // "m_Base" + the column number as two upper-case hexadecimal digits.
    static QString BaseColumn(int column);
    // The first register of a position's block.
    static qint16 ModuleBlock(qint16 position) { return static_cast<qint16>(224 + 32 * position); }

protected:
    // ownName: the class's own name, its ClassName until a position is set;
    // suffix: the kind's suffix, e.g. "_QdxS".
    CBusModuleParameter(const QString& ownName, QString suffix);

    QString TableName() const override { return ClassName().left(12); }
    QString LoadRoutineName() const override { return QStringLiteral("LoadVariableFromADORS"); }
    // Copies the position and the name, as GetData and SetData of every bus class do.
    void CopyPositionFrom(const CBusModuleParameter& other);

private:
    const QString m_OwnName;
    const QString m_Suffix;
    qint16 m_ModuloPos = 0;
};
