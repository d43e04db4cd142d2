#pragma once

#include <QtGlobal>

// The numbers a ProgramError carries, named once for every layer. They keep
// the values of the original run-time and database errors, so that callers
// and the trace log read the same numbers as before.
namespace ErrorNumber {
// Run-time errors
inline constexpr qint32 InvalidArgument = 5;      // invalid procedure call or argument
inline constexpr qint32 Overflow = 6;             // a value does not fit its type
inline constexpr qint32 SubscriptOutOfRange = 9;  // an index outside its range
inline constexpr qint32 TypeMismatch = 13;        // a text that is not the expected kind of value
inline constexpr qint32 FileNotFound = 53;
inline constexpr qint32 DeviceUnavailable = 68;
inline constexpr qint32 PermissionDenied = 70;
inline constexpr qint32 PathFileAccessError = 75;
inline constexpr qint32 PathNotFound = 76;
inline constexpr qint32 ObjectNotSet = 91;        // a needed object is missing
inline constexpr qint32 InvalidUseOfNull = 94;
inline constexpr qint32 ResourceNotFound = 326;   // a string-table id without text
inline constexpr qint32 InvalidPropertyValue = 380;
inline constexpr qint32 PropertyNotSupported = 438;
inline constexpr qint32 InvalidPicture = 481;     // a file that is not a picture

// Database errors
inline constexpr qint32 DbInvalidArgument = 3001;
inline constexpr qint32 NoCurrentRecord = 3021;   // no row matches, or no current row
inline constexpr qint32 DbFileNotFound = 3024;
inline constexpr qint32 NoTransaction = 3034;
inline constexpr qint32 InvalidName = 3125;
inline constexpr qint32 FieldTooSmall = 3163;
inline constexpr qint32 NotUpdatable = 3251;
inline constexpr qint32 ItemNotFound = 3265;
inline constexpr qint32 ObjectClosed = 3704;
inline constexpr qint32 ObjectOpen = 3705;
inline constexpr qint32 DriverError = -2147467259; // 0x80004005: the driver's own text says why

// Collections of the list view
inline constexpr qint32 ElementNotFound = 35601;
inline constexpr qint32 KeyNotUnique = 35602;

// Serial devices
inline constexpr qint32 DeviceAbsent = 8002;
inline constexpr qint32 DeviceBusy = 8005;
inline constexpr qint32 DeviceRefused = 8015;

// An operating-system failure is raised as SystemErrorOffset + the system's error code.
inline constexpr qint32 SystemErrorOffset = 29000;
} // namespace ErrorNumber
