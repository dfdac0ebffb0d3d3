Attribute VB_Name = "Quanel"
' SPDX-License-Identifier: MIT
' quanel for Excel: the liquid molar density (mol/L) of six pure fluids.
'
' Import this module into the workbook (VBA editor: File > Import File) and
' put quanel.dll of the same bitness as Office (32-bit or 64-bit) beside the
' workbook or in a folder on the PATH.  In a cell:
'
'     =QuanelDensity(250; 5000; "co2")            reference equation
'     =QuanelDensity(250; 5000; "co2"; TRUE)      GERG-2004 equation
'
' (use "," instead of ";" where the list separator is a comma).
' Temperature in K, pressure in kPa.
' Fluid names: generated from fluids/catalogue.csv by fluids/generate_catalogue.py (list)
' Fluids: 0 or co2, 1 or n2, 2 or h2, 3 or o2, 4 or ar, 5 or n2o.
' End of the generated fluid names.
' The cell shows #NUM! where the library has no density (NaN: invalid input,
' or no liquid root at that pressure) and #VALUE! for an unknown fluid.
Option Explicit

' double QuanelLiquidDensity(double temperature, double pressure,
'                            uint32_t fluidCode, uint32_t variantFlag);
' Both doubles and both 32-bit integers by value; stdcall on 32-bit Windows
' (the only convention Declare knows there), the x64 convention on 64-bit.
#If VBA7 Then
    #If Win64 Then
        Private Declare PtrSafe Function QuanelLiquidDensity Lib "quanel.dll" ( _
            ByVal temperature As Double, ByVal pressure As Double, _
            ByVal fluidCode As Long, ByVal variantFlag As Long) As Double
        Private Declare PtrSafe Function LoadLibraryW Lib "kernel32" (ByVal path As LongPtr) As LongPtr
    #Else
        Private Declare PtrSafe Function QuanelLiquidDensity Lib "quanel.dll" ( _
            ByVal temperature As Double, ByVal pressure As Double, _
            ByVal fluidCode As Long, ByVal variantFlag As Long) As Double
        Private Declare PtrSafe Function LoadLibraryW Lib "kernel32" (ByVal path As LongPtr) As LongPtr
    #End If
#Else
    Private Declare Function QuanelLiquidDensity Lib "quanel.dll" ( _
        ByVal temperature As Double, ByVal pressure As Double, _
        ByVal fluidCode As Long, ByVal variantFlag As Long) As Double
    Private Declare Function LoadLibraryW Lib "kernel32" (ByVal path As Long) As Long
#End If

Private Type DoubleBits
    Value As Double
End Type

Private Type DoubleWords
    Low As Long
    High As Long
End Type

Private loaded As Boolean

' Loads quanel.dll from the workbook's folder once, so that the Declare
' above finds it there; otherwise Windows searches its usual places.
Private Sub LoadFromWorkbookFolder()
    Dim path As String
    If loaded Then Exit Sub
    loaded = True
    path = ThisWorkbook.Path & "\quanel.dll"
    If Len(Dir$(path)) > 0 Then LoadLibraryW StrPtr(path)
End Sub

' True for a NaN: all exponent bits set and a nonzero fraction.
Private Function IsNaN(ByVal x As Double) As Boolean
    Dim bits As DoubleBits
    Dim words As DoubleWords
    bits.Value = x
    LSet words = bits
    IsNaN = ((words.High And &H7FF00000) = &H7FF00000) And (((words.High And &HFFFFF) Or words.Low) <> 0)
End Function

' The fluid code 0 to 5 for a code or a name (any case); -1 if unknown.
Public Function QuanelFluidCode(ByVal Fluid As Variant) As Long
    Select Case LCase$(Trim$(CStr(Fluid)))
        ' Fluid names: generated from fluids/catalogue.csv by fluids/generate_catalogue.py (cases)
        Case "0", "co2", "carbon-dioxide": QuanelFluidCode = 0
        Case "1", "n2", "nitrogen": QuanelFluidCode = 1
        Case "2", "h2", "hydrogen": QuanelFluidCode = 2
        Case "3", "o2", "oxygen": QuanelFluidCode = 3
        Case "4", "ar", "argon": QuanelFluidCode = 4
        Case "5", "n2o", "nitrous-oxide": QuanelFluidCode = 5
        ' End of the generated fluid names.
        Case Else: QuanelFluidCode = -1
    End Select
End Function

' Worksheet function: the liquid density in mol/L at Temperature (K) and
' Pressure (kPa), #NUM! where there is none, #VALUE! for an unknown fluid.
Public Function QuanelDensity(ByVal Temperature As Double, ByVal Pressure As Double, _
                              ByVal Fluid As Variant, Optional ByVal Gerg As Boolean = False) As Variant
    Dim code As Long
    Dim density As Double
    code = QuanelFluidCode(Fluid)
    If code < 0 Then
        QuanelDensity = CVErr(xlErrValue)
        Exit Function
    End If
    LoadFromWorkbookFolder
    density = QuanelLiquidDensity(Temperature, Pressure, code, IIf(Gerg, 1, 0))
    If IsNaN(density) Then
        QuanelDensity = CVErr(xlErrNum)
    Else
        QuanelDensity = density
    End If
End Function
