// The fixed identifiers of the data manager's type library, interfaces and classes. They never
// change: hosts and registrations name the control by them.
#pragma once

#include "platform/com/Guid.h"

// Type library ZARN_DATAMANAGERLib.
inline constexpr GUID LIBID_ZARN_DATAMANAGERLib = {
    0xf61dc22a, 0x1bb4, 0x45f6, {0xba, 0xb7, 0xf2, 0x56, 0x5c, 0x7c, 0xca, 0x8d}};
// Dispatch interface _DZARN_DataManager.
inline constexpr IID IID_DZARN_DataManager = {
    0x119706e4, 0x7399, 0x4d1a, {0xb1, 0x01, 0x2d, 0x91, 0xaf, 0x91, 0xeb, 0x5c}};
// Event interface _DZARN_DataManagerEvents (no events).
inline constexpr IID IID_DZARN_DataManagerEvents = {
    0xe4e7e605, 0xdc1e, 0x4d59, {0x85, 0x2e, 0xa6, 0xdd, 0xcc, 0xa3, 0x3b, 0x17}};
// Coclass ZARN_DataManager, ProgID "ZARNDATAMANAGER.ZARNDataManagerCtrl.1".
inline constexpr CLSID CLSID_ZARN_DataManager = {
    0x5eccb93f, 0x5962, 0x48ef, {0xac, 0xed, 0x00, 0x3e, 0x8e, 0x7d, 0xc4, 0x22}};
// Property page, ProgID "ZARNDATAMANAGER.ZARNDataManagerPropPage.1".
inline constexpr CLSID CLSID_ZARN_DataManagerPropPage = {
    0xaa841ca6, 0x20a9, 0x4280, {0xad, 0xa2, 0x73, 0x19, 0xa8, 0x95, 0xf4, 0x9d}};
