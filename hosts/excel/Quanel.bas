Attribute VB_Name = "Quanel"
' SPDX-License-Identifier: MIT
' quanel for Excel: the liquid molar density (mol/L) of six pure fluids,
' with its compressibility, expansion, phase and the equation's stated
' uncertainty; the density of the stable phase, the speed of sound, cp, cv,
' enthalpy, entropy and the Joule-Thomson coefficient on any branch.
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
'     =QuanelStableDensity(250; 1000; "co2")      the vapour there, mol/L
'     =QuanelSpeedOfSound(250; 1000; "co2")       m/s, of the stable phase
'     =QuanelCp(250; 5000; "co2"; FALSE; "liquid")  J/(mol K), on the liquid branch
'     =QuanelCv(...), QuanelEnthalpy(...) (J/mol), QuanelEntropy(...) (J/(mol K)),
'     =QuanelJouleThomson(...) (K/kPa)
'
' The whole-state functions take an optional Branch after Gerg: "stable"
' (the default: the phase that is stable at T and P), "liquid" (the root of
' QuanelDensity) or "vapour" (the vapour root, up to the vapour spinodal),
' or the codes 2, 0, 1.  Enthalpy and entropy are zero for the ideal gas at
' 298.15 K and 101.325 kPa, for every equation.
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
' or no liquid root at that pressure) and #VALUE! for an unknown fluid or
' branch;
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
' int32_t QuanelThermo(double temperature, double pressure,
'                      uint32_t fluidCode, uint32_t variantFlag,
'                      int32_t branch, QuanelThermoState *out);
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

' QuanelThermoState, 176 bytes: twenty doubles, then four 32-bit integers;
' no padding under any alignment.
Private Type QuanelThermoState
    density As Double                       ' mol/L
    massDensity As Double                   ' kg/m3
    compressibilityFactor As Double         ' Z
    isochoricHeatCapacity As Double         ' cv, J/(mol K)
    isobaricHeatCapacity As Double          ' cp, J/(mol K)
    speedOfSound As Double                  ' m/s
    enthalpy As Double                      ' J/mol
    entropy As Double                       ' J/(mol K)
    internalEnergy As Double                ' J/mol
    gibbsEnergy As Double                   ' J/mol
    jouleThomsonCoefficient As Double       ' K/kPa
    isentropicExponent As Double
    isothermalCompressibility As Double     ' 1/kPa
    thermalExpansion As Double              ' 1/K
    lnFugacityCoefficient As Double
    idealGasHeatCapacity As Double          ' J/(mol K)
    saturationPressure As Double            ' kPa
    equationUncertainty As Double           ' relative
    uncertaintyCoverage As Double           ' coverage factor
    spinodalPressure As Double              ' kPa
    status As Long
    phase As Long
    inRange As Long
    branch As Long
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
Private Declare PtrSafe Function QuanelThermo Lib "quanel-ext.dll" ( _
    ByVal temperature As Double, ByVal pressure As Double, _
    ByVal fluidCode As Long, ByVal variantFlag As Long, ByVal branch As Long, _
    ByRef out As QuanelThermoState) As Long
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

' The numbers of a state's properties that a worksheet function shows.  A new
' worksheet function adds its member here and its Case in PropertyValue.
Private Enum PropertyField
    FieldCompressibility
    FieldExpansion
    FieldEquationUncertainty
End Enum

' One number of a state's properties.
Private Function PropertyValue(ByRef p As QuanelProperties, ByVal field As PropertyField) As Double
    Select Case field
        Case FieldCompressibility: PropertyValue = p.isothermalCompressibility
        Case FieldExpansion: PropertyValue = p.thermalExpansion
        Case FieldEquationUncertainty: PropertyValue = p.equationUncertainty
    End Select
End Function

' A property of a state for a cell: #VALUE! for an unknown fluid, #NUM!
' where there is no density, `missing` where the state has a density but not
' this number, else the number.
Private Function PropertyCell(ByVal Temperature As Double, ByVal Pressure As Double, ByVal Fluid As Variant, _
                              ByVal Gerg As Boolean, ByVal field As PropertyField, _
                              Optional ByVal missing As Long = xlErrNum) As Variant
    Dim p As QuanelProperties
    If Not PropertiesOf(Temperature, Pressure, Fluid, Gerg, p) Then
        PropertyCell = CVErr(xlErrValue)
    ElseIf IsNaN(p.density) Then
        PropertyCell = CVErr(xlErrNum)
    Else
        PropertyCell = CellValue(PropertyValue(p, field), missing)
    End If
End Function

' Worksheet function: the isothermal compressibility kappa_T = (1/rho)
' (d rho/d P) at constant T, in 1/kPa; #NUM! where there is no density,
' #VALUE! for an unknown fluid.
Public Function QuanelCompressibility(ByVal Temperature As Double, ByVal Pressure As Double, _
                                      ByVal Fluid As Variant, Optional ByVal Gerg As Boolean = False) As Variant
    QuanelCompressibility = PropertyCell(Temperature, Pressure, Fluid, Gerg, FieldCompressibility)
End Function

' Worksheet function: the thermal expansion alpha_P = -(1/rho) (d rho/d T)
' at constant P, in 1/K (negative where the liquid contracts on warming);
' #NUM! where there is no density, #VALUE! for an unknown fluid.
Public Function QuanelExpansion(ByVal Temperature As Double, ByVal Pressure As Double, _
                                ByVal Fluid As Variant, Optional ByVal Gerg As Boolean = False) As Variant
    QuanelExpansion = PropertyCell(Temperature, Pressure, Fluid, Gerg, FieldExpansion)
End Function

' Worksheet function: the density uncertainty the equation's publication
' states for the state, relative (0.0005 is 0.05 %; its coverage factor is
' the publication's, 2 for hydrogen); #N/A where none is stated, #NUM! where
' there is no density, #VALUE! for an unknown fluid.
Public Function QuanelEquationUncertainty(ByVal Temperature As Double, ByVal Pressure As Double, _
                                          ByVal Fluid As Variant, Optional ByVal Gerg As Boolean = False) As Variant
    QuanelEquationUncertainty = PropertyCell(Temperature, Pressure, Fluid, Gerg, FieldEquationUncertainty, xlErrNA)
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

' The branch code 0 to 2 of a branch name ("liquid", "vapour", "vapor",
' "stable", any case) or code; -1 if unknown.
Private Function BranchCode(ByVal Branch As Variant) As Long
    Select Case LCase$(Trim$(CStr(Branch)))
        Case "0", "liquid": BranchCode = 0
        Case "1", "vapour", "vapor": BranchCode = 1
        Case "2", "stable": BranchCode = 2
        Case Else: BranchCode = -1
    End Select
End Function

' The whole state on a branch, False for an unknown fluid or branch.
Private Function ThermoOf(ByVal Temperature As Double, ByVal Pressure As Double, ByVal Fluid As Variant, _
                          ByVal Gerg As Boolean, ByVal Branch As Variant, ByRef out As QuanelThermoState) As Boolean
    Dim code As Long
    Dim branchNumber As Long
    code = QuanelFluidCode(Fluid)
    branchNumber = BranchCode(Branch)
    If code < 0 Or branchNumber < 0 Then Exit Function
    LoadFromWorkbookFolder
    QuanelThermo Temperature, Pressure, code, IIf(Gerg, 1, 0), branchNumber, out
    ThermoOf = True
End Function

' The numbers of a whole state that a worksheet function shows.  A new
' worksheet function adds its member here and its Case in ThermoValue.
Private Enum ThermoField
    ThermoDensity
    ThermoSpeedOfSound
    ThermoCp
    ThermoCv
    ThermoEnthalpy
    ThermoEntropy
    ThermoJouleThomson
End Enum

' One number of a whole state.
Private Function ThermoValue(ByRef t As QuanelThermoState, ByVal field As ThermoField) As Double
    Select Case field
        Case ThermoDensity: ThermoValue = t.density
        Case ThermoSpeedOfSound: ThermoValue = t.speedOfSound
        Case ThermoCp: ThermoValue = t.isobaricHeatCapacity
        Case ThermoCv: ThermoValue = t.isochoricHeatCapacity
        Case ThermoEnthalpy: ThermoValue = t.enthalpy
        Case ThermoEntropy: ThermoValue = t.entropy
        Case ThermoJouleThomson: ThermoValue = t.jouleThomsonCoefficient
    End Select
End Function

' A number of the whole state on a branch for a cell: #VALUE! for an unknown
' fluid or branch, #NUM! where there is no density, else the number.
Private Function ThermoCell(ByVal Temperature As Double, ByVal Pressure As Double, ByVal Fluid As Variant, _
                            ByVal Gerg As Boolean, ByVal Branch As Variant, ByVal field As ThermoField) As Variant
    Dim t As QuanelThermoState
    If Not ThermoOf(Temperature, Pressure, Fluid, Gerg, Branch, t) Then
        ThermoCell = CVErr(xlErrValue)
    Else
        ThermoCell = CellValue(ThermoValue(t, field), xlErrNum)
    End If
End Function

' Worksheet function: the density in mol/L of the phase that is stable at
' Temperature (K) and Pressure (kPa): the liquid at or above the saturation
' pressure, the vapour below, the one root above the critical temperature;
' #NUM! where there is none, #VALUE! for an unknown fluid.
Public Function QuanelStableDensity(ByVal Temperature As Double, ByVal Pressure As Double, _
                                    ByVal Fluid As Variant, Optional ByVal Gerg As Boolean = False) As Variant
    QuanelStableDensity = ThermoCell(Temperature, Pressure, Fluid, Gerg, 2, ThermoDensity)
End Function

' Worksheet function: the speed of sound in m/s on Branch (default
' "stable"); #NUM! where there is no density, #VALUE! for an unknown fluid
' or branch.
Public Function QuanelSpeedOfSound(ByVal Temperature As Double, ByVal Pressure As Double, _
                                   ByVal Fluid As Variant, Optional ByVal Gerg As Boolean = False, _
                                   Optional ByVal Branch As Variant = "stable") As Variant
    QuanelSpeedOfSound = ThermoCell(Temperature, Pressure, Fluid, Gerg, Branch, ThermoSpeedOfSound)
End Function

' Worksheet function: the isobaric heat capacity cp in J/(mol K) on Branch
' (default "stable"); errors as QuanelSpeedOfSound.
Public Function QuanelCp(ByVal Temperature As Double, ByVal Pressure As Double, _
                         ByVal Fluid As Variant, Optional ByVal Gerg As Boolean = False, _
                         Optional ByVal Branch As Variant = "stable") As Variant
    QuanelCp = ThermoCell(Temperature, Pressure, Fluid, Gerg, Branch, ThermoCp)
End Function

' Worksheet function: the isochoric heat capacity cv in J/(mol K) on Branch
' (default "stable"); errors as QuanelSpeedOfSound.
Public Function QuanelCv(ByVal Temperature As Double, ByVal Pressure As Double, _
                         ByVal Fluid As Variant, Optional ByVal Gerg As Boolean = False, _
                         Optional ByVal Branch As Variant = "stable") As Variant
    QuanelCv = ThermoCell(Temperature, Pressure, Fluid, Gerg, Branch, ThermoCv)
End Function

' Worksheet function: the enthalpy in J/mol (zero: the ideal gas at
' 298.15 K and 101.325 kPa) on Branch (default "stable"); errors as
' QuanelSpeedOfSound.
Public Function QuanelEnthalpy(ByVal Temperature As Double, ByVal Pressure As Double, _
                               ByVal Fluid As Variant, Optional ByVal Gerg As Boolean = False, _
                               Optional ByVal Branch As Variant = "stable") As Variant
    QuanelEnthalpy = ThermoCell(Temperature, Pressure, Fluid, Gerg, Branch, ThermoEnthalpy)
End Function

' Worksheet function: the entropy in J/(mol K) (same zero) on Branch
' (default "stable"); errors as QuanelSpeedOfSound.
Public Function QuanelEntropy(ByVal Temperature As Double, ByVal Pressure As Double, _
                              ByVal Fluid As Variant, Optional ByVal Gerg As Boolean = False, _
                              Optional ByVal Branch As Variant = "stable") As Variant
    QuanelEntropy = ThermoCell(Temperature, Pressure, Fluid, Gerg, Branch, ThermoEntropy)
End Function

' Worksheet function: the Joule-Thomson coefficient (dT/dP) at constant
' enthalpy in K/kPa on Branch (default "stable"); errors as
' QuanelSpeedOfSound.
Public Function QuanelJouleThomson(ByVal Temperature As Double, ByVal Pressure As Double, _
                                   ByVal Fluid As Variant, Optional ByVal Gerg As Boolean = False, _
                                   Optional ByVal Branch As Variant = "stable") As Variant
    QuanelJouleThomson = ThermoCell(Temperature, Pressure, Fluid, Gerg, Branch, ThermoJouleThomson)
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
