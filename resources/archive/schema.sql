-- Empty plant archive InstrProgram.cfg: the build makes the template InstrSetup.dll from this script.
-- Foreign keys are a per-connection setting: the archive connection turns them on when it opens.
-- Keys are AUTOINCREMENT so that an identifier is never handed out again once its row is gone.
-- A parameter row is added with only IDGruppo set and its columns are then written one by one,
-- so every other column is nullable. 16- and 32-bit integers are INTEGER, texts TEXT.
-- Comments hold no semicolon, so the script can be split into statements at each one.

-- Plants
CREATE TABLE CListaImpianti (
    IDImpianto     INTEGER PRIMARY KEY AUTOINCREMENT,
    m_NomeImpianto TEXT,     -- at most 50 characters, empty until the plant is named
    m_TipoImpianto INTEGER   -- plant kind: 0 local RS485, 1 GSM, 2 remote RS485
);

-- CGruppoMaster: group record
CREATE TABLE CGruppoMaster (
    IDGruppo   INTEGER PRIMARY KEY AUTOINCREMENT,
    IDImpianto INTEGER NOT NULL
        REFERENCES CListaImpianti(IDImpianto) ON DELETE CASCADE,
    m_NomeGruppo        TEXT,     -- at most 50 characters
    m_Modulo01          INTEGER,  -- module type code at bus position 1
    m_Modulo02          INTEGER,
    m_Modulo03          INTEGER,
    m_Modulo04          INTEGER,
    m_Modulo05          INTEGER,
    m_Modulo06          INTEGER,
    m_Modulo07          INTEGER,
    m_Modulo08          INTEGER,
    m_Modulo09          INTEGER,
    m_Modulo10          INTEGER,
    m_Modulo11          INTEGER,
    m_Modulo12          INTEGER,
    m_Modulo13          INTEGER,
    m_Modulo14          INTEGER,
    m_Modulo15          INTEGER,
    m_TipoImpianto      INTEGER,  -- 0 simple, 1 complex: not the plant kind of CListaImpianti
    m_TipoComunicazione INTEGER,  -- 0 local RS485, 1 GSM, 2 remote RS485
    m_StartNetworkAdd   INTEGER,
    m_NetworkAdd        INTEGER,
    m_NextNetworkAdd    INTEGER,
    m_TelephoneNumber   TEXT      -- at most 15 characters
);

CREATE INDEX CGruppoMaster_IDImpianto ON CGruppoMaster(IDImpianto);

-- CQdxMMainParameter: master main parameters
CREATE TABLE CQdxMMainParameter (
    ID       INTEGER PRIMARY KEY AUTOINCREMENT,
    IDGruppo INTEGER NOT NULL UNIQUE
        REFERENCES CGruppoMaster(IDGruppo) ON DELETE CASCADE,
    m_DataOra               INTEGER,
    m_DayLightSaving        INTEGER,
    m_DataLogEnable         INTEGER,
    m_DataLogTimeInt        INTEGER,
    m_DCACEfficiencyEnable  INTEGER,
    m_Reserved              INTEGER,  -- low byte theft-alarm link, high byte negative-current alarm
    m_SourceACEnergy        INTEGER,
    m_DigitalInputPrescaler INTEGER,
    m_EnergyCounterInstr    INTEGER,
    m_PVEfficiencyEnable    INTEGER,  -- high byte: low byte of input-use mask 0
    m_PVEfficiencyCalcType  INTEGER,  -- high byte: high byte of input-use mask 0
    m_StringControlFunction INTEGER,  -- high byte: low byte of input-use mask 1
    m_BaudRate              INTEGER,  -- high byte: high byte of input-use mask 1
    m_UnitaIngFormat        INTEGER,  -- high byte: low byte of input-use mask 2
    m_ClockFormat           INTEGER,  -- high byte: high byte of input-use mask 2
    m_Password              INTEGER,  -- device password: never traced or printed
    m_MonthSolarToLegal     INTEGER,
    m_SundaySolarToLegal    INTEGER,
    m_HourSolarToLegal      INTEGER,
    m_MonthLegalToSolar     INTEGER,
    m_SundayLegalToSolar    INTEGER,
    m_HourLegalToSolar      INTEGER,
    m_AlarmLinkModuleError  INTEGER   -- low byte parameter-error link, high byte probe-error link
);

-- CQdxMPVParameter: master PV parameters
CREATE TABLE CQdxMPVParameter (
    ID       INTEGER PRIMARY KEY AUTOINCREMENT,
    IDGruppo INTEGER NOT NULL UNIQUE
        REFERENCES CGruppoMaster(IDGruppo) ON DELETE CASCADE,
    m_PVMaximumPower           INTEGER,
    m_PVPowerTempCoeff         INTEGER,
    m_PVNominalWorkCellTemp    INTEGER,
    m_PVOtherPowerLoss         INTEGER,
    m_PVPRef                   INTEGER,
    m_PVTotalArea              INTEGER,
    m_StringControlWindowAlarm INTEGER,
    m_DCACEfficiencyAlarmLink  INTEGER,
    m_SetPoint1                INTEGER,
    m_SetPoint2                INTEGER,
    m_Delay                    INTEGER
);

-- CQdxMTempParameter: master temperature inputs
CREATE TABLE CQdxMTempParameter (
    ID       INTEGER PRIMARY KEY AUTOINCREMENT,
    IDGruppo INTEGER NOT NULL UNIQUE
        REFERENCES CGruppoMaster(IDGruppo) ON DELETE CASCADE,
    m_ProbeTempType INTEGER,  -- low byte probe type, high byte probes connected - 1
    m_Ch1AlarmLink  INTEGER,  -- low byte link, high byte 1 when input 1 is a digital input
    m_Ch1SetPoint1  INTEGER,
    m_Ch1SetPoint2  INTEGER,
    m_Ch1Delay      INTEGER,
    m_Ch2AlarmLink  INTEGER,
    m_Ch2SetPoint1  INTEGER,
    m_Ch2SetPoint2  INTEGER,
    m_Ch2Delay      INTEGER
);

-- CLinkAlarm: alarm-link table, three columns per output, suffix _PP_CC = bus position - 1, output - 1.
-- m_TypeDigOut: low byte output type, high byte starting state. In m_TotalLinkAlarm_00_CC to _02_CC
-- the high byte carries input-use mask PP: its low byte in CC 00, its high byte in CC 01.
CREATE TABLE CLinkAlarm (
    ID       INTEGER PRIMARY KEY AUTOINCREMENT,
    IDGruppo INTEGER NOT NULL UNIQUE
        REFERENCES CGruppoMaster(IDGruppo) ON DELETE CASCADE,
    m_TypeDigOut_00_00 INTEGER, m_TotalLinkAlarm_00_00 INTEGER, m_TotalLinkError_00_00 INTEGER,
    m_TypeDigOut_00_01 INTEGER, m_TotalLinkAlarm_00_01 INTEGER, m_TotalLinkError_00_01 INTEGER,
    m_TypeDigOut_01_00 INTEGER, m_TotalLinkAlarm_01_00 INTEGER, m_TotalLinkError_01_00 INTEGER,
    m_TypeDigOut_01_01 INTEGER, m_TotalLinkAlarm_01_01 INTEGER, m_TotalLinkError_01_01 INTEGER,
    m_TypeDigOut_02_00 INTEGER, m_TotalLinkAlarm_02_00 INTEGER, m_TotalLinkError_02_00 INTEGER,
    m_TypeDigOut_02_01 INTEGER, m_TotalLinkAlarm_02_01 INTEGER, m_TotalLinkError_02_01 INTEGER,
    m_TypeDigOut_03_00 INTEGER, m_TotalLinkAlarm_03_00 INTEGER, m_TotalLinkError_03_00 INTEGER,
    m_TypeDigOut_03_01 INTEGER, m_TotalLinkAlarm_03_01 INTEGER, m_TotalLinkError_03_01 INTEGER,
    m_TypeDigOut_04_00 INTEGER, m_TotalLinkAlarm_04_00 INTEGER, m_TotalLinkError_04_00 INTEGER,
    m_TypeDigOut_04_01 INTEGER, m_TotalLinkAlarm_04_01 INTEGER, m_TotalLinkError_04_01 INTEGER,
    m_TypeDigOut_05_00 INTEGER, m_TotalLinkAlarm_05_00 INTEGER, m_TotalLinkError_05_00 INTEGER,
    m_TypeDigOut_05_01 INTEGER, m_TotalLinkAlarm_05_01 INTEGER, m_TotalLinkError_05_01 INTEGER,
    m_TypeDigOut_06_00 INTEGER, m_TotalLinkAlarm_06_00 INTEGER, m_TotalLinkError_06_00 INTEGER,
    m_TypeDigOut_06_01 INTEGER, m_TotalLinkAlarm_06_01 INTEGER, m_TotalLinkError_06_01 INTEGER,
    m_TypeDigOut_07_00 INTEGER, m_TotalLinkAlarm_07_00 INTEGER, m_TotalLinkError_07_00 INTEGER,
    m_TypeDigOut_07_01 INTEGER, m_TotalLinkAlarm_07_01 INTEGER, m_TotalLinkError_07_01 INTEGER,
    m_TypeDigOut_08_00 INTEGER, m_TotalLinkAlarm_08_00 INTEGER, m_TotalLinkError_08_00 INTEGER,
    m_TypeDigOut_08_01 INTEGER, m_TotalLinkAlarm_08_01 INTEGER, m_TotalLinkError_08_01 INTEGER,
    m_TypeDigOut_09_00 INTEGER, m_TotalLinkAlarm_09_00 INTEGER, m_TotalLinkError_09_00 INTEGER,
    m_TypeDigOut_09_01 INTEGER, m_TotalLinkAlarm_09_01 INTEGER, m_TotalLinkError_09_01 INTEGER,
    m_TypeDigOut_10_00 INTEGER, m_TotalLinkAlarm_10_00 INTEGER, m_TotalLinkError_10_00 INTEGER,
    m_TypeDigOut_10_01 INTEGER, m_TotalLinkAlarm_10_01 INTEGER, m_TotalLinkError_10_01 INTEGER,
    m_TypeDigOut_11_00 INTEGER, m_TotalLinkAlarm_11_00 INTEGER, m_TotalLinkError_11_00 INTEGER,
    m_TypeDigOut_11_01 INTEGER, m_TotalLinkAlarm_11_01 INTEGER, m_TotalLinkError_11_01 INTEGER,
    m_TypeDigOut_12_00 INTEGER, m_TotalLinkAlarm_12_00 INTEGER, m_TotalLinkError_12_00 INTEGER,
    m_TypeDigOut_12_01 INTEGER, m_TotalLinkAlarm_12_01 INTEGER, m_TotalLinkError_12_01 INTEGER,
    m_TypeDigOut_13_00 INTEGER, m_TotalLinkAlarm_13_00 INTEGER, m_TotalLinkError_13_00 INTEGER,
    m_TypeDigOut_13_01 INTEGER, m_TotalLinkAlarm_13_01 INTEGER, m_TotalLinkError_13_01 INTEGER,
    m_TypeDigOut_14_00 INTEGER, m_TotalLinkAlarm_14_00 INTEGER, m_TotalLinkError_14_00 INTEGER,
    m_TypeDigOut_14_01 INTEGER, m_TotalLinkAlarm_14_01 INTEGER, m_TotalLinkError_14_01 INTEGER
);

-- CResetCmd: reset-command set
CREATE TABLE CResetCmd (
    ID       INTEGER PRIMARY KEY AUTOINCREMENT,
    IDGruppo INTEGER NOT NULL UNIQUE
        REFERENCES CGruppoMaster(IDGruppo) ON DELETE CASCADE,
    m_ListResetCmd INTEGER   -- bit set, bits 0 to 4
);

-- CQdxMSMSModem: SMS forwarding
CREATE TABLE CQdxMSMSModem (
    ID       INTEGER PRIMARY KEY AUTOINCREMENT,
    IDGruppo INTEGER NOT NULL UNIQUE
        REFERENCES CGruppoMaster(IDGruppo) ON DELETE CASCADE,
    m_Lingua          INTEGER,
    m_GlobalEnableSMS INTEGER,
    m_ControlloSMS00  INTEGER,
    m_ControlloSMS01  INTEGER,
    m_ControlloSMS02  INTEGER,
    m_ControlloSMS03  INTEGER,
    m_ControlloSMS04  INTEGER,
    m_SMSNumber00     TEXT,     -- at most 15 characters
    m_SMSNumber01     TEXT,
    m_SMSNumber02     TEXT,
    m_SMSNumber03     TEXT,
    m_SMSNumber04     TEXT
);

-- Bus positions 1 to 15, one table each, shared by CQdxNoModuleParameter, CQdxSParameter,
-- CQdxOParameter and CQdxPParameter: m_Base00 holds the type code of the module that wrote the row.

-- CQdxModulo01: bus position 1
CREATE TABLE CQdxModulo01 (
    ID       INTEGER PRIMARY KEY AUTOINCREMENT,
    IDGruppo INTEGER NOT NULL UNIQUE
        REFERENCES CGruppoMaster(IDGruppo) ON DELETE CASCADE,
    m_Base00 INTEGER, m_Base01 INTEGER, m_Base02 INTEGER, m_Base03 INTEGER,
    m_Base04 INTEGER, m_Base05 INTEGER, m_Base06 INTEGER, m_Base07 INTEGER,
    m_Base08 INTEGER, m_Base09 INTEGER, m_Base0A INTEGER, m_Base0B INTEGER,
    m_Base0C INTEGER, m_Base0D INTEGER, m_Base0E INTEGER, m_Base0F INTEGER,
    m_Base10 INTEGER, m_Base11 INTEGER, m_Base12 INTEGER, m_Base13 INTEGER,
    m_Base14 INTEGER, m_Base15 INTEGER, m_Base16 INTEGER, m_Base17 INTEGER,
    m_Base18 INTEGER, m_Base19 INTEGER, m_Base1A INTEGER, m_Base1B INTEGER,
    m_Base1C INTEGER, m_Base1D INTEGER, m_Base1E INTEGER, m_Base1F INTEGER
);

-- CQdxModulo02: bus position 2
CREATE TABLE CQdxModulo02 (
    ID       INTEGER PRIMARY KEY AUTOINCREMENT,
    IDGruppo INTEGER NOT NULL UNIQUE
        REFERENCES CGruppoMaster(IDGruppo) ON DELETE CASCADE,
    m_Base00 INTEGER, m_Base01 INTEGER, m_Base02 INTEGER, m_Base03 INTEGER,
    m_Base04 INTEGER, m_Base05 INTEGER, m_Base06 INTEGER, m_Base07 INTEGER,
    m_Base08 INTEGER, m_Base09 INTEGER, m_Base0A INTEGER, m_Base0B INTEGER,
    m_Base0C INTEGER, m_Base0D INTEGER, m_Base0E INTEGER, m_Base0F INTEGER,
    m_Base10 INTEGER, m_Base11 INTEGER, m_Base12 INTEGER, m_Base13 INTEGER,
    m_Base14 INTEGER, m_Base15 INTEGER, m_Base16 INTEGER, m_Base17 INTEGER,
    m_Base18 INTEGER, m_Base19 INTEGER, m_Base1A INTEGER, m_Base1B INTEGER,
    m_Base1C INTEGER, m_Base1D INTEGER, m_Base1E INTEGER, m_Base1F INTEGER
);

-- CQdxModulo03: bus position 3
CREATE TABLE CQdxModulo03 (
    ID       INTEGER PRIMARY KEY AUTOINCREMENT,
    IDGruppo INTEGER NOT NULL UNIQUE
        REFERENCES CGruppoMaster(IDGruppo) ON DELETE CASCADE,
    m_Base00 INTEGER, m_Base01 INTEGER, m_Base02 INTEGER, m_Base03 INTEGER,
    m_Base04 INTEGER, m_Base05 INTEGER, m_Base06 INTEGER, m_Base07 INTEGER,
    m_Base08 INTEGER, m_Base09 INTEGER, m_Base0A INTEGER, m_Base0B INTEGER,
    m_Base0C INTEGER, m_Base0D INTEGER, m_Base0E INTEGER, m_Base0F INTEGER,
    m_Base10 INTEGER, m_Base11 INTEGER, m_Base12 INTEGER, m_Base13 INTEGER,
    m_Base14 INTEGER, m_Base15 INTEGER, m_Base16 INTEGER, m_Base17 INTEGER,
    m_Base18 INTEGER, m_Base19 INTEGER, m_Base1A INTEGER, m_Base1B INTEGER,
    m_Base1C INTEGER, m_Base1D INTEGER, m_Base1E INTEGER, m_Base1F INTEGER
);

-- CQdxModulo04: bus position 4
CREATE TABLE CQdxModulo04 (
    ID       INTEGER PRIMARY KEY AUTOINCREMENT,
    IDGruppo INTEGER NOT NULL UNIQUE
        REFERENCES CGruppoMaster(IDGruppo) ON DELETE CASCADE,
    m_Base00 INTEGER, m_Base01 INTEGER, m_Base02 INTEGER, m_Base03 INTEGER,
    m_Base04 INTEGER, m_Base05 INTEGER, m_Base06 INTEGER, m_Base07 INTEGER,
    m_Base08 INTEGER, m_Base09 INTEGER, m_Base0A INTEGER, m_Base0B INTEGER,
    m_Base0C INTEGER, m_Base0D INTEGER, m_Base0E INTEGER, m_Base0F INTEGER,
    m_Base10 INTEGER, m_Base11 INTEGER, m_Base12 INTEGER, m_Base13 INTEGER,
    m_Base14 INTEGER, m_Base15 INTEGER, m_Base16 INTEGER, m_Base17 INTEGER,
    m_Base18 INTEGER, m_Base19 INTEGER, m_Base1A INTEGER, m_Base1B INTEGER,
    m_Base1C INTEGER, m_Base1D INTEGER, m_Base1E INTEGER, m_Base1F INTEGER
);

-- CQdxModulo05: bus position 5
CREATE TABLE CQdxModulo05 (
    ID       INTEGER PRIMARY KEY AUTOINCREMENT,
    IDGruppo INTEGER NOT NULL UNIQUE
        REFERENCES CGruppoMaster(IDGruppo) ON DELETE CASCADE,
    m_Base00 INTEGER, m_Base01 INTEGER, m_Base02 INTEGER, m_Base03 INTEGER,
    m_Base04 INTEGER, m_Base05 INTEGER, m_Base06 INTEGER, m_Base07 INTEGER,
    m_Base08 INTEGER, m_Base09 INTEGER, m_Base0A INTEGER, m_Base0B INTEGER,
    m_Base0C INTEGER, m_Base0D INTEGER, m_Base0E INTEGER, m_Base0F INTEGER,
    m_Base10 INTEGER, m_Base11 INTEGER, m_Base12 INTEGER, m_Base13 INTEGER,
    m_Base14 INTEGER, m_Base15 INTEGER, m_Base16 INTEGER, m_Base17 INTEGER,
    m_Base18 INTEGER, m_Base19 INTEGER, m_Base1A INTEGER, m_Base1B INTEGER,
    m_Base1C INTEGER, m_Base1D INTEGER, m_Base1E INTEGER, m_Base1F INTEGER
);

-- CQdxModulo06: bus position 6
CREATE TABLE CQdxModulo06 (
    ID       INTEGER PRIMARY KEY AUTOINCREMENT,
    IDGruppo INTEGER NOT NULL UNIQUE
        REFERENCES CGruppoMaster(IDGruppo) ON DELETE CASCADE,
    m_Base00 INTEGER, m_Base01 INTEGER, m_Base02 INTEGER, m_Base03 INTEGER,
    m_Base04 INTEGER, m_Base05 INTEGER, m_Base06 INTEGER, m_Base07 INTEGER,
    m_Base08 INTEGER, m_Base09 INTEGER, m_Base0A INTEGER, m_Base0B INTEGER,
    m_Base0C INTEGER, m_Base0D INTEGER, m_Base0E INTEGER, m_Base0F INTEGER,
    m_Base10 INTEGER, m_Base11 INTEGER, m_Base12 INTEGER, m_Base13 INTEGER,
    m_Base14 INTEGER, m_Base15 INTEGER, m_Base16 INTEGER, m_Base17 INTEGER,
    m_Base18 INTEGER, m_Base19 INTEGER, m_Base1A INTEGER, m_Base1B INTEGER,
    m_Base1C INTEGER, m_Base1D INTEGER, m_Base1E INTEGER, m_Base1F INTEGER
);

-- CQdxModulo07: bus position 7
CREATE TABLE CQdxModulo07 (
    ID       INTEGER PRIMARY KEY AUTOINCREMENT,
    IDGruppo INTEGER NOT NULL UNIQUE
        REFERENCES CGruppoMaster(IDGruppo) ON DELETE CASCADE,
    m_Base00 INTEGER, m_Base01 INTEGER, m_Base02 INTEGER, m_Base03 INTEGER,
    m_Base04 INTEGER, m_Base05 INTEGER, m_Base06 INTEGER, m_Base07 INTEGER,
    m_Base08 INTEGER, m_Base09 INTEGER, m_Base0A INTEGER, m_Base0B INTEGER,
    m_Base0C INTEGER, m_Base0D INTEGER, m_Base0E INTEGER, m_Base0F INTEGER,
    m_Base10 INTEGER, m_Base11 INTEGER, m_Base12 INTEGER, m_Base13 INTEGER,
    m_Base14 INTEGER, m_Base15 INTEGER, m_Base16 INTEGER, m_Base17 INTEGER,
    m_Base18 INTEGER, m_Base19 INTEGER, m_Base1A INTEGER, m_Base1B INTEGER,
    m_Base1C INTEGER, m_Base1D INTEGER, m_Base1E INTEGER, m_Base1F INTEGER
);

-- CQdxModulo08: bus position 8
CREATE TABLE CQdxModulo08 (
    ID       INTEGER PRIMARY KEY AUTOINCREMENT,
    IDGruppo INTEGER NOT NULL UNIQUE
        REFERENCES CGruppoMaster(IDGruppo) ON DELETE CASCADE,
    m_Base00 INTEGER, m_Base01 INTEGER, m_Base02 INTEGER, m_Base03 INTEGER,
    m_Base04 INTEGER, m_Base05 INTEGER, m_Base06 INTEGER, m_Base07 INTEGER,
    m_Base08 INTEGER, m_Base09 INTEGER, m_Base0A INTEGER, m_Base0B INTEGER,
    m_Base0C INTEGER, m_Base0D INTEGER, m_Base0E INTEGER, m_Base0F INTEGER,
    m_Base10 INTEGER, m_Base11 INTEGER, m_Base12 INTEGER, m_Base13 INTEGER,
    m_Base14 INTEGER, m_Base15 INTEGER, m_Base16 INTEGER, m_Base17 INTEGER,
    m_Base18 INTEGER, m_Base19 INTEGER, m_Base1A INTEGER, m_Base1B INTEGER,
    m_Base1C INTEGER, m_Base1D INTEGER, m_Base1E INTEGER, m_Base1F INTEGER
);

-- CQdxModulo09: bus position 9
CREATE TABLE CQdxModulo09 (
    ID       INTEGER PRIMARY KEY AUTOINCREMENT,
    IDGruppo INTEGER NOT NULL UNIQUE
        REFERENCES CGruppoMaster(IDGruppo) ON DELETE CASCADE,
    m_Base00 INTEGER, m_Base01 INTEGER, m_Base02 INTEGER, m_Base03 INTEGER,
    m_Base04 INTEGER, m_Base05 INTEGER, m_Base06 INTEGER, m_Base07 INTEGER,
    m_Base08 INTEGER, m_Base09 INTEGER, m_Base0A INTEGER, m_Base0B INTEGER,
    m_Base0C INTEGER, m_Base0D INTEGER, m_Base0E INTEGER, m_Base0F INTEGER,
    m_Base10 INTEGER, m_Base11 INTEGER, m_Base12 INTEGER, m_Base13 INTEGER,
    m_Base14 INTEGER, m_Base15 INTEGER, m_Base16 INTEGER, m_Base17 INTEGER,
    m_Base18 INTEGER, m_Base19 INTEGER, m_Base1A INTEGER, m_Base1B INTEGER,
    m_Base1C INTEGER, m_Base1D INTEGER, m_Base1E INTEGER, m_Base1F INTEGER
);

-- CQdxModulo10: bus position 10
CREATE TABLE CQdxModulo10 (
    ID       INTEGER PRIMARY KEY AUTOINCREMENT,
    IDGruppo INTEGER NOT NULL UNIQUE
        REFERENCES CGruppoMaster(IDGruppo) ON DELETE CASCADE,
    m_Base00 INTEGER, m_Base01 INTEGER, m_Base02 INTEGER, m_Base03 INTEGER,
    m_Base04 INTEGER, m_Base05 INTEGER, m_Base06 INTEGER, m_Base07 INTEGER,
    m_Base08 INTEGER, m_Base09 INTEGER, m_Base0A INTEGER, m_Base0B INTEGER,
    m_Base0C INTEGER, m_Base0D INTEGER, m_Base0E INTEGER, m_Base0F INTEGER,
    m_Base10 INTEGER, m_Base11 INTEGER, m_Base12 INTEGER, m_Base13 INTEGER,
    m_Base14 INTEGER, m_Base15 INTEGER, m_Base16 INTEGER, m_Base17 INTEGER,
    m_Base18 INTEGER, m_Base19 INTEGER, m_Base1A INTEGER, m_Base1B INTEGER,
    m_Base1C INTEGER, m_Base1D INTEGER, m_Base1E INTEGER, m_Base1F INTEGER
);

-- CQdxModulo11: bus position 11
CREATE TABLE CQdxModulo11 (
    ID       INTEGER PRIMARY KEY AUTOINCREMENT,
    IDGruppo INTEGER NOT NULL UNIQUE
        REFERENCES CGruppoMaster(IDGruppo) ON DELETE CASCADE,
    m_Base00 INTEGER, m_Base01 INTEGER, m_Base02 INTEGER, m_Base03 INTEGER,
    m_Base04 INTEGER, m_Base05 INTEGER, m_Base06 INTEGER, m_Base07 INTEGER,
    m_Base08 INTEGER, m_Base09 INTEGER, m_Base0A INTEGER, m_Base0B INTEGER,
    m_Base0C INTEGER, m_Base0D INTEGER, m_Base0E INTEGER, m_Base0F INTEGER,
    m_Base10 INTEGER, m_Base11 INTEGER, m_Base12 INTEGER, m_Base13 INTEGER,
    m_Base14 INTEGER, m_Base15 INTEGER, m_Base16 INTEGER, m_Base17 INTEGER,
    m_Base18 INTEGER, m_Base19 INTEGER, m_Base1A INTEGER, m_Base1B INTEGER,
    m_Base1C INTEGER, m_Base1D INTEGER, m_Base1E INTEGER, m_Base1F INTEGER
);

-- CQdxModulo12: bus position 12
CREATE TABLE CQdxModulo12 (
    ID       INTEGER PRIMARY KEY AUTOINCREMENT,
    IDGruppo INTEGER NOT NULL UNIQUE
        REFERENCES CGruppoMaster(IDGruppo) ON DELETE CASCADE,
    m_Base00 INTEGER, m_Base01 INTEGER, m_Base02 INTEGER, m_Base03 INTEGER,
    m_Base04 INTEGER, m_Base05 INTEGER, m_Base06 INTEGER, m_Base07 INTEGER,
    m_Base08 INTEGER, m_Base09 INTEGER, m_Base0A INTEGER, m_Base0B INTEGER,
    m_Base0C INTEGER, m_Base0D INTEGER, m_Base0E INTEGER, m_Base0F INTEGER,
    m_Base10 INTEGER, m_Base11 INTEGER, m_Base12 INTEGER, m_Base13 INTEGER,
    m_Base14 INTEGER, m_Base15 INTEGER, m_Base16 INTEGER, m_Base17 INTEGER,
    m_Base18 INTEGER, m_Base19 INTEGER, m_Base1A INTEGER, m_Base1B INTEGER,
    m_Base1C INTEGER, m_Base1D INTEGER, m_Base1E INTEGER, m_Base1F INTEGER
);

-- CQdxModulo13: bus position 13
CREATE TABLE CQdxModulo13 (
    ID       INTEGER PRIMARY KEY AUTOINCREMENT,
    IDGruppo INTEGER NOT NULL UNIQUE
        REFERENCES CGruppoMaster(IDGruppo) ON DELETE CASCADE,
    m_Base00 INTEGER, m_Base01 INTEGER, m_Base02 INTEGER, m_Base03 INTEGER,
    m_Base04 INTEGER, m_Base05 INTEGER, m_Base06 INTEGER, m_Base07 INTEGER,
    m_Base08 INTEGER, m_Base09 INTEGER, m_Base0A INTEGER, m_Base0B INTEGER,
    m_Base0C INTEGER, m_Base0D INTEGER, m_Base0E INTEGER, m_Base0F INTEGER,
    m_Base10 INTEGER, m_Base11 INTEGER, m_Base12 INTEGER, m_Base13 INTEGER,
    m_Base14 INTEGER, m_Base15 INTEGER, m_Base16 INTEGER, m_Base17 INTEGER,
    m_Base18 INTEGER, m_Base19 INTEGER, m_Base1A INTEGER, m_Base1B INTEGER,
    m_Base1C INTEGER, m_Base1D INTEGER, m_Base1E INTEGER, m_Base1F INTEGER
);

-- CQdxModulo14: bus position 14
CREATE TABLE CQdxModulo14 (
    ID       INTEGER PRIMARY KEY AUTOINCREMENT,
    IDGruppo INTEGER NOT NULL UNIQUE
        REFERENCES CGruppoMaster(IDGruppo) ON DELETE CASCADE,
    m_Base00 INTEGER, m_Base01 INTEGER, m_Base02 INTEGER, m_Base03 INTEGER,
    m_Base04 INTEGER, m_Base05 INTEGER, m_Base06 INTEGER, m_Base07 INTEGER,
    m_Base08 INTEGER, m_Base09 INTEGER, m_Base0A INTEGER, m_Base0B INTEGER,
    m_Base0C INTEGER, m_Base0D INTEGER, m_Base0E INTEGER, m_Base0F INTEGER,
    m_Base10 INTEGER, m_Base11 INTEGER, m_Base12 INTEGER, m_Base13 INTEGER,
    m_Base14 INTEGER, m_Base15 INTEGER, m_Base16 INTEGER, m_Base17 INTEGER,
    m_Base18 INTEGER, m_Base19 INTEGER, m_Base1A INTEGER, m_Base1B INTEGER,
    m_Base1C INTEGER, m_Base1D INTEGER, m_Base1E INTEGER, m_Base1F INTEGER
);

-- CQdxModulo15: bus position 15
CREATE TABLE CQdxModulo15 (
    ID       INTEGER PRIMARY KEY AUTOINCREMENT,
    IDGruppo INTEGER NOT NULL UNIQUE
        REFERENCES CGruppoMaster(IDGruppo) ON DELETE CASCADE,
    m_Base00 INTEGER, m_Base01 INTEGER, m_Base02 INTEGER, m_Base03 INTEGER,
    m_Base04 INTEGER, m_Base05 INTEGER, m_Base06 INTEGER, m_Base07 INTEGER,
    m_Base08 INTEGER, m_Base09 INTEGER, m_Base0A INTEGER, m_Base0B INTEGER,
    m_Base0C INTEGER, m_Base0D INTEGER, m_Base0E INTEGER, m_Base0F INTEGER,
    m_Base10 INTEGER, m_Base11 INTEGER, m_Base12 INTEGER, m_Base13 INTEGER,
    m_Base14 INTEGER, m_Base15 INTEGER, m_Base16 INTEGER, m_Base17 INTEGER,
    m_Base18 INTEGER, m_Base19 INTEGER, m_Base1A INTEGER, m_Base1B INTEGER,
    m_Base1C INTEGER, m_Base1D INTEGER, m_Base1E INTEGER, m_Base1F INTEGER
);
