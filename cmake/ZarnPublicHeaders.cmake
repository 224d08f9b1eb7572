# The public headers of the platform and the companion components: what a host or a module
# includes, by its path from the source root. This is the one list of them. The suite holds it to
# these rules (tests/surface/PublicHeadersCheck.cmake), and an install puts exactly these headers,
# with their paths, under one include root:
#   - a public header includes only public headers (and the system's), so none reaches a
#     detail/ header;
#   - every other header of platform/ and outside/ is internal and lives in a detail/ folder;
#     only platform/render/ (the text renderer, a library of its own that hosts do not load) is
#     neither;
#   - the control's code (control/, store/, description/, reading/, ui/), the demo host (host/),
#     the tools (tools/), the renderer and the small host of docs/host.md include no other header
#     of the two libraries.
# A few public headers are internal in what they declare, parts of another public header whose
# classes hold them (ControlInterfaces.h and ForwardingUnknown.h of COleControl.h,
# PropertyPageInterface.h of COlePropertyPage.h), so they are installed with it.
set(ZARN_PUBLIC_HEADERS
  # platform/core/: the base types, text, collections and the critical section
  platform/core/AllocationFaults.h
  platform/core/CMapStringToOb.h
  platform/core/CObArray.h
  platform/core/CObject.h
  platform/core/CRect.h
  platform/core/CRuntimeClass.h
  platform/core/CString.h
  platform/core/CStringArray.h
  platform/core/Cp1252.h
  platform/core/CriticalSection.h
  platform/core/KeyHash.h
  platform/core/MemoryException.h
  platform/core/WinTypes.h
  # platform/loop/: the clock, windows, messages, timers, watched file descriptors and nested loops
  platform/loop/CWnd.h
  platform/loop/Clock.h
  platform/loop/LoopCallsForC.h
  platform/loop/FileDescriptorWatch.h
  platform/loop/IdleWork.h
  platform/loop/MessageLoop.h
  platform/loop/MessageMap.h
  platform/loop/RegisteredMessages.h
  platform/loop/WindowFunctions.h
  platform/loop/WindowMessages.h
  platform/loop/WindowStyles.h
  # platform/com/: COM and OLE Automation, the control base, class factories, the registry, modules
  platform/com/AutomationText.h
  platform/com/Bstr.h
  platform/com/COleControl.h
  platform/com/COleControlModule.h
  platform/com/COleObjectFactory.h
  platform/com/COlePropertyPage.h
  platform/com/CPropExchange.h
  platform/com/ClassKeys.h
  platform/com/ComBase.h
  platform/com/ComRuntime.h
  platform/com/ControlInterfaces.h
  platform/com/Dispatch.h
  platform/com/DispatchArguments.h
  platform/com/DispatchInvoke.h
  platform/com/DispatchMap.h
  platform/com/ErrorInfo.h
  platform/com/ErrorText.h
  platform/com/FactoryObject.h
  platform/com/ForwardingUnknown.h
  platform/com/Guid.h
  platform/com/GuidText.h
  platform/com/MemoryStream.h
  platform/com/ModuleLifetime.h
  platform/com/ModuleLoading.h
  platform/com/ModuleLocks.h
  platform/com/ModuleState.h
  platform/com/OleObject.h
  platform/com/OleRegistration.h
  platform/com/OleVerbMap.h
  platform/com/OleWindow.h
  platform/com/Persist.h
  platform/com/PropertyFrame.h
  platform/com/PropertyPageInterface.h
  platform/com/PropertyPages.h
  platform/com/RegistryAccess.h
  platform/com/RegistryPath.h
  platform/com/ResourceDirectory.h
  platform/com/Resources.h
  platform/com/Stream.h
  platform/com/TaskMemory.h
  platform/com/TypeInfo.h
  platform/com/TypeLibModel.h
  platform/com/TypeLibObject.h
  platform/com/TypeLibRegistration.h
  platform/com/TypeLibText.h
  platform/com/Unknown.h
  platform/com/Variant.h
  platform/com/VersionInfo.h
  # platform/dialogs/: dialog templates, controls, dialogs, data exchange, message boxes and their presenter seams
  platform/dialogs/ButtonControl.h
  platform/dialogs/CComboBox.h
  platform/dialogs/CDialog.h
  platform/dialogs/CListCtrl.h
  platform/dialogs/ComboBoxControl.h
  platform/dialogs/ControlMessages.h
  platform/dialogs/ControlNotifications.h
  platform/dialogs/ControlStyles.h
  platform/dialogs/ControlWindow.h
  platform/dialogs/DataExchange.h
  platform/dialogs/DialogDriver.h
  platform/dialogs/DialogPresenter.h
  platform/dialogs/DialogState.h
  platform/dialogs/DialogTemplate.h
  platform/dialogs/DialogTemplateRegistry.h
  platform/dialogs/DialogUnits.h
  platform/dialogs/EditControl.h
  platform/dialogs/Focus.h
  platform/dialogs/ListViewControl.h
  platform/dialogs/MessageBox.h
  platform/dialogs/MessageBoxStyles.h
  platform/dialogs/Presenter.h
  platform/dialogs/StaticControl.h
  # platform/files/: paths, files, folder searches
  platform/files/CFile.h
  platform/files/CFileFind.h
  platform/files/CReplacingStdioFile.h
  platform/files/CStdioFile.h
  platform/files/FileAttributes.h
  platform/files/FileSizeSignalScope.h
  platform/files/FolderListing.h
  platform/files/Folders.h
  platform/files/HostPath.h
  # outside/: the companion components
  outside/CBstr.h
  outside/CZARN_Data.h
  outside/CZARN_Dialog.h
  outside/CZARN_ExpectedLength.h
  outside/CZARN_Group.h
  outside/CZARN_OleWndEx.h
  outside/CZARN_ValueCount.h
  outside/CZARN_ValueSize.h
  outside/ZARN_Arg.h
  outside/ZARN_CallForm.h
  outside/ZARN_CompactName.h
  outside/ZARN_ErrorHandling.h
  outside/ZARN_InlineVector.h
  outside/ZARN_LayoutGeneration.h
  outside/ZARN_LinkedControl.h
  # zarn/: the headers of hosts written in C, which include only the C library's headers: the COM
  # types and interfaces in the C form and the platform's C functions (zarn_com.h); the host's
  # tools and display controls as C callbacks, in the companion library (zarn_tools.h)
  zarn/zarn_com.h
  zarn/zarn_tools.h
)
