Attribute VB_Name = "Quanel"
' SPDX-License-Identifier: MIT
' quanel for Excel: the liquid molar density (mol/L) of six pure fluids,
' with its compressibility, expansion, phase and the equation's stated
' uncertainty.
'
' Import this module into the workbook (VBA editor: File > Import File) and
' put quanel.dll and quanel-ext.dll of the same bitness as Office (32-bit or
' 64-bit; Office 2010 or later) beside the workbook or in a folder on the
' PATH.  In a cell:
'
'     =QuanelDensity(250; 5000; "co2")            reference equation
'     =QuanelDensity(250; 5000; "co2"; TRUE)      GERG-2004 equation
'     =QuanelCompressibility(250; 5000; "co2")    kappa_T in 1/kPa
'     =QuanelExpansion(250; 5000; "co2")          alpha_P in 1/K
'     =QuanelEquationUncertainty(250; 5000; "co2")  relative, e.g. 0.0005
'     =QuanelPhase(250; 5000; "co2")              "liquid", ...
'     =QuanelMixtureDensity(280; 10000; 0.96; 0.02; 0.005; 0.01; 0.005)
'                                 a GERG-2008 mixture (CO2, N2, H2, O2, Ar)
'     =QuanelBubblePressure(280; 0.96; 0.02; 0.005; 0.01; 0.005)   kPa
'
' (use "," instead of ";" where the list separator is a comma).
' Temperature in K, pressure in kPa.
' Fluid names: generated from fluids/catalogue.csv by fluids/generate/generate_catalogue.py (list)
' Fluids: 0 or co2, 1 or n2, 2 or h2, 3 or o2, 4 or ar, 5 or n2o.
' End of the generated fluid names.
' The cell shows #NUM! where the library has no density (NaN: invalid input,
' or no liquid root at that pressure) and #VALUE! for an unknown fluid;
' QuanelEquationUncertainty shows #N/A where the equation's publication
' states no figure for the state (nitrous oxide, the GERG-2004 equations,
' outside the stated ranges), QuanelPhase "" where there is no density.
Option Explicit

' double QuanelLiquidDensity(double temperature, double pressure,
'                            uint32_t fluidCode, uint32_t variantFlag);
' Both doubles and both 32-bit integers by value; stdcall on 32-bit Windows
' (the only convention Declare knows there), the x64 convention on 64-bit.
'
' From quanel-ext.dll (quanel_ext.h):
' int32_t QuanelLiquidProperties(double temperature, double pressure,
'                                uint32_t fluidCode, uint32_t variantFlag,
'                                QuanelProperties *out);
' const char *QuanelPhaseText(int32_t phase);
' int32_t QuanelMixture(double temperature, double pressure,
'                       const double *moleFractions, int32_t branch,
'                       QuanelMixtureState *out);
' int32_t QuanelBubblePoint(double temperature, const double *liquid,
'                           double *pressure, double *vapour);
' The mole fractions as the first element of a Double array by reference
' (its address); no incipient vapour asked for (a null address).
' The struct by reference (its address), the text as an address read with
' lstrlenA and RtlMoveMemory.

' QuanelProperties, 128 bytes: fourteen doubles, then four 32-bit integers;
' no padding under any alignment.
Private Type QuanelProperties
    density As Double                       ' mol/L
    massDensity As Double                   ' kg/m3
    compressibilityFactor As Double         ' Z
    densityTemperatureDerivative As Double  ' mol/(L K)
    densityPressureDerivative As Double     ' mol/(L kPa)
    isothermalCompressibility As Double     ' 1/kPa
    thermalExpansion As Double              ' 1/K
    pressureTemperatureDerivative As Double ' kPa/K
    lnFugacityCoefficient As Double
    residualEnthalpy As Double              ' J/mol
    residualEntropy As Double               ' J/(mol K)
    heatCapacityDifference As Double        ' J/(mol K)
    equationUncertainty As Double           ' relative
    uncertaintyCoverage As Double           ' coverage factor
    status As Long
    phase As Long
    inRange As Long
    reserved As Long
End Type

' QuanelMixtureState, 112 bytes: twelve doubles, then four 32-bit integers;
' no padding under any alignment.
Private Type QuanelMixtureState
    density As Double                       ' mol/L
    massDensity As Double                   ' kg/m3
    molarMass As Double                     ' g/mol
    compressibilityFactor As Double         ' Z
    densityTemperatureDerivative As Double  ' mol/(L K)
    densityPressureDerivative As Double     ' mol/(L kPa)
    isothermalCompressibility As Double     ' 1/kPa
    thermalExpansion As Double              ' 1/K
    bubblePressure As Double                ' kPa
    dewPressure As Double                   ' kPa
    lowerDewPressure As Double              ' kPa
    upperBubblePressure As Double           ' kPa
    status As Long
    phase As Long
    stable As Long
    branch As Long
End Type

' One declaration for 32-bit and 64-bit Office (VBA7, Office 2010 and
' later): PtrSafe, and LongPtr for addresses, which is 32 bits wide in 32-bit
' Office and 64 bits wide in 64-bit Office.
Private Declare PtrSafe Function QuanelLiquidDensity Lib "quanel.dll" ( _
    ByVal temperature As Double, ByVal pressure As Double, _
    ByVal fluidCode As Long, ByVal variantFlag As Long) As Double
Private Declare PtrSafe Function QuanelLiquidProperties Lib "quanel-ext.dll" ( _
    ByVal temperature As Double, ByVal pressure As Double, _
    ByVal fluidCode As Long, ByVal variantFlag As Long, _
    ByRef out As QuanelProperties) As Long
Private Declare PtrSafe Function QuanelPhaseText Lib "quanel-ext.dll" (ByVal phase As Long) As LongPtr
Private Declare PtrSafe Function QuanelMixture Lib "quanel-ext.dll" ( _
    ByVal temperature As Double, ByVal pressure As Double, _
    ByRef moleFractions As Double, ByVal branch As Long, _
    ByRef out As QuanelMixtureState) As Long
Private Declare PtrSafe Function QuanelBubblePoint Lib "quanel-ext.dll" ( _
    ByVal temperature As Double, ByRef liquid As Double, _
    ByRef pressure As Double, ByVal vapour As LongPtr) As Long
Private Declare PtrSafe Function LoadLibraryW Lib "kernel32" (ByVal path As LongPtr) As LongPtr
Private Declare PtrSafe Function lstrlenA Lib "kernel32" (ByVal text As LongPtr) As Long
Private Declare PtrSafe Sub RtlMoveMemory Lib "kernel32" ( _
    ByRef destination As Any, ByVal source As LongPtr, ByVal length As LongPtr)

Private Type DoubleBits
    Value As Double
End Type

Private Type DoubleWords
    Low As Long
    High As Long
End Type

Private loaded As Boolean

' Loads quanel.dll and quanel-ext.dll from the workbook's folder once, so
' that the Declares above find them there; otherwise Windows searches its
' usual places.
Private Sub LoadFromWorkbookFolder()
    Dim path As Variant
    If loaded Then Exit Sub
    loaded = True
    For Each path In Array(ThisWorkbook.Path & "\quanel.dll", ThisWorkbook.Path & "\quanel-ext.dll")
        If Len(Dir$(path)) > 0 Then LoadLibraryW StrPtr(path)
    Next path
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
        ' Fluid names: generated from fluids/catalogue.csv by fluids/generate/generate_catalogue.py (cases)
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

' The properties of a state, False for an unknown fluid.
Private Function PropertiesOf(ByVal Temperature As Double, ByVal Pressure As Double, ByVal Fluid As Variant, _
                              ByVal Gerg As Boolean, ByRef out As QuanelProperties) As Boolean
    Dim code As Long
    code = QuanelFluidCode(Fluid)
    If code < 0 Then Exit Function
    LoadFromWorkbookFolder
    QuanelLiquidProperties Temperature, Pressure, code, IIf(Gerg, 1, 0), out
    PropertiesOf = True
End Function

' A number for a cell: the value, or `errorCode` for a NaN.
Private Function CellValue(ByVal x As Double, ByVal errorCode As Long) As Variant
    If IsNaN(x) Then
        CellValue = CVErr(errorCode)
    Else
        CellValue = x
    End If
End Function

' Worksheet function: the isothermal compressibility kappa_T = (1/rho)
' (d rho/d P) at constant T, in 1/kPa; #NUM! where there is no density,
' #VALUE! for an unknown fluid.
Public Function QuanelCompressibility(ByVal Temperature As Double, ByVal Pressure As Double, _
                                      ByVal Fluid As Variant, Optional ByVal Gerg As Boolean = False) As Variant
    Dim p As QuanelProperties
    If Not PropertiesOf(Temperature, Pressure, Fluid, Gerg, p) Then
        QuanelCompressibility = CVErr(xlErrValue)
    Else
        QuanelCompressibility = CellValue(p.isothermalCompressibility, xlErrNum)
    End If
End Function

' Worksheet function: the thermal expansion alpha_P = -(1/rho) (d rho/d T)
' at constant P, in 1/K (negative where the liquid contracts on warming);
' #NUM! where there is no density, #VALUE! for an unknown fluid.
Public Function QuanelExpansion(ByVal Temperature As Double, ByVal Pressure As Double, _
                                ByVal Fluid As Variant, Optional ByVal Gerg As Boolean = False) As Variant
    Dim p As QuanelProperties
    If Not PropertiesOf(Temperature, Pressure, Fluid, Gerg, p) Then
        QuanelExpansion = CVErr(xlErrValue)
    Else
        QuanelExpansion = CellValue(p.thermalExpansion, xlErrNum)
    End If
End Function

' Worksheet function: the density uncertainty the equation's publication
' states for the state, relative (0.0005 is 0.05 %; its coverage factor is
' the publication's, 2 for hydrogen); #N/A where none is stated, #NUM! where
' there is no density, #VALUE! for an unknown fluid.
Public Function QuanelEquationUncertainty(ByVal Temperature As Double, ByVal Pressure As Double, _
                                          ByVal Fluid As Variant, Optional ByVal Gerg As Boolean = False) As Variant
    Dim p As QuanelProperties
    If Not PropertiesOf(Temperature, Pressure, Fluid, Gerg, p) Then
        QuanelEquationUncertainty = CVErr(xlErrValue)
    ElseIf IsNaN(p.density) Then
        QuanelEquationUncertainty = CVErr(xlErrNum)
    Else
        QuanelEquationUncertainty = CellValue(p.equationUncertainty, xlErrNA)
    End If
End Function

' Worksheet function: the phase of the density, the library's word
' ("liquid", "metastable liquid", "supercritical dense", "supercritical
' gas-like"; "" where there is no density); #VALUE! for an unknown fluid.
Public Function QuanelPhase(ByVal Temperature As Double, ByVal Pressure As Double, _
                            ByVal Fluid As Variant, Optional ByVal Gerg As Boolean = False) As Variant
    Dim p As QuanelProperties
    Dim bytes() As Byte
    Dim length As Long
    Dim text As LongPtr
    If Not PropertiesOf(Temperature, Pressure, Fluid, Gerg, p) Then
        QuanelPhase = CVErr(xlErrValue)
        Exit Function
    End If
    text = QuanelPhaseText(p.phase)
    length = lstrlenA(text)
    If length = 0 Then
        QuanelPhase = ""
        Exit Function
    End If
    ReDim bytes(0 To length - 1)
    RtlMoveMemory bytes(0), text, length
    QuanelPhase = StrConv(bytes, vbUnicode)
End Function

' Worksheet function: the molar density (mol/L) of a GERG-2008 mixture of
' carbon dioxide, nitrogen, hydrogen, oxygen and argon, mole fractions
' summing to 1, on a branch: 0 the liquid or dense root (the default), 1 the
' vapour root, 2 the stable phase; #NUM! where there is none (invalid input,
' no root on that branch, two phases on the stable branch).
Public Function QuanelMixtureDensity(ByVal Temperature As Double, ByVal Pressure As Double, _
                                     ByVal xCO2 As Double, ByVal xN2 As Double, ByVal xH2 As Double, _
                                     ByVal xO2 As Double, ByVal xAr As Double, _
                                     Optional ByVal Branch As Long = 0) As Variant
    Dim x(0 To 4) As Double
    Dim s As QuanelMixtureState
    LoadFromWorkbookFolder
    x(0) = xCO2: x(1) = xN2: x(2) = xH2: x(3) = xO2: x(4) = xAr
    QuanelMixture Temperature, Pressure, x(0), Branch, s
    QuanelMixtureDensity = CellValue(s.density, xlErrNum)
End Function

' Worksheet function: the bubble pressure (kPa) of the liquid mixture at T,
' the lowest where the bubble curve turns back; #NUM! where the mixture has
' no bubble point at T (or for invalid input).
Public Function QuanelBubblePressure(ByVal Temperature As Double, _
                                     ByVal xCO2 As Double, ByVal xN2 As Double, ByVal xH2 As Double, _
                                     ByVal xO2 As Double, ByVal xAr As Double) As Variant
    Dim x(0 To 4) As Double
    Dim p As Double
    LoadFromWorkbookFolder
    x(0) = xCO2: x(1) = xN2: x(2) = xH2: x(3) = xO2: x(4) = xAr
    QuanelBubblePoint Temperature, x(0), p, 0
    QuanelBubblePressure = CellValue(p, xlErrNum)
End Function
