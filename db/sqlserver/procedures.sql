-- Stored procedures of the report classes for SQL Server; batches are separated by GO.
-- The callers bind parameters by position, so each procedure declares its inputs in the order the
-- callers append them; a caller's return-value parameter receives the RETURN value.
-- The callers double every apostrophe of the texts they send; the writing procedures store the
-- text itself, so a value does not grow with each save. Text parameters are varchar(max): SQL
-- Server would cut a longer value to a narrower parameter without a word, so the column decides,
-- and a text longer than its column is refused (error 8152).

-- Parameter definitions of a report, in their order, for a page instance's default values.
CREATE PROCEDURE usp_getReportDefRefsFromReportRef
    @ReportRef int
AS
SET NOCOUNT ON
SELECT d.ReportParameterDefinition_REF AS ReportParameterDefinition_REF, d.ParameterName AS ParameterName,
       d.ParameterDefaultValue AS ParameterDefaultValue, d.ParameterPrompt AS ParameterPrompt,
       d.ParameterValueType AS ParameterValueType
  FROM report_parameter_definition d
 WHERE d.Report_REF = @ReportRef
 ORDER BY d.ParameterOrder, d.ReportParameterDefinition_REF
GO

-- The saved parameter values of a page instance, one row per definition that has one.
CREATE PROCEDURE usp_getReportParameterPropsFromPageInstanceRef
    @PageInstanceRef int
AS
SET NOCOUNT ON
SELECT x.ReportParameterDefinition_REF AS ReportParameterDefinition_REF,
       p.ParameterUserDefined AS rpParameterUserDefined, p.ParameterName AS rpParametername,
       p.ParameterValue AS rpparametervalue, p.ParameterPrompt AS ParameterPrompt,
       p.ParameterValueType AS rpparameterValueType, p.ReportParameter_REF AS reportparameter_REF,
       p.ParameterPublic AS parameterpublic
  FROM report_page_instance_parameter x
  JOIN report_parameter p ON p.ReportParameter_REF = x.ReportParameter_REF
  JOIN report_parameter_definition d ON d.ReportParameterDefinition_REF = x.ReportParameterDefinition_REF
 WHERE x.ReportPageInstance_Ref = @PageInstanceRef
 ORDER BY d.ParameterOrder, x.ReportParameterDefinition_REF
GO

-- One parameter definition.
CREATE PROCEDURE usp_getReportDefParamPropsFromReportDefRef
    @ParameterDefinitionRef int
AS
SET NOCOUNT ON
SELECT d.ParameterName AS ParameterName, d.ParameterPassName AS ParameterPassName,
       d.ParameterDefaultValue AS ParameterDefaultValue, d.ParameterValueType AS ParameterValueType,
       d.ParameterOrder AS ParameterOrder, d.ParameterPrompt AS ParameterPrompt
  FROM report_parameter_definition d
 WHERE d.ReportParameterDefinition_REF = @ParameterDefinitionRef
GO

CREATE PROCEDURE usp_updateReportParameter
    @ParameterRef int,
    @ParameterName varchar(max),
    @ParameterValue varchar(max),
    @ParameterPrompt varchar(max),
    @ParameterUserDefined bit,
    @ParameterValueType int,
    @ParameterContextRef varchar(max),
    @ParameterPublic bit
AS
SET NOCOUNT ON
UPDATE report_parameter
   SET ParameterName = REPLACE(@ParameterName, '''''', ''''),
       ParameterValue = REPLACE(@ParameterValue, '''''', ''''),
       ParameterPrompt = REPLACE(@ParameterPrompt, '''''', ''''),
       ParameterUserDefined = ISNULL(@ParameterUserDefined, 0),
       ParameterValueType = ISNULL(@ParameterValueType, ParameterValueType),
       ParameterContextRef = REPLACE(@ParameterContextRef, '''''', ''''),
       ParameterPublic = ISNULL(@ParameterPublic, 0),
       UpdatedDateTime = GETDATE()
 WHERE ReportParameter_REF = @ParameterRef
GO

-- Returns the key of the new parameter row.
CREATE PROCEDURE usp_insertNewReportParameter
    @ParameterName varchar(max),
    @ParameterValue varchar(max),
    @ParameterPrompt varchar(max),
    @ParameterUserDefined bit,
    @ParameterValueType int,
    @ParameterContextRef varchar(max),
    @ParameterPublic bit
AS
SET NOCOUNT ON
INSERT INTO report_parameter (ParameterName, ParameterValue, ParameterPrompt, ParameterUserDefined,
                              ParameterValueType, ParameterContextRef, ParameterPublic, UpdatedDateTime)
VALUES (REPLACE(@ParameterName, '''''', ''''), REPLACE(@ParameterValue, '''''', ''''),
        REPLACE(@ParameterPrompt, '''''', ''''), ISNULL(@ParameterUserDefined, 0), ISNULL(@ParameterValueType, 7),
        REPLACE(@ParameterContextRef, '''''', ''''), ISNULL(@ParameterPublic, 0), GETDATE())
RETURN CAST(SCOPE_IDENTITY() AS int)
GO

-- Points a page instance's entry for one definition at a parameter row, creating the entry when
-- there is none. A parameter row that the entry pointed at before and that nothing else refers to
-- can no longer be reached and is removed.
CREATE PROCEDURE usp_updateXrefReportParamTable
    @ReportPageInstanceRef int,
    @ReportParameterDefRef int,
    @ReportParameterRef int,
    @UserContext varchar(max)
AS
SET NOCOUNT ON
BEGIN TRANSACTION
DELETE FROM report_parameter
 WHERE ReportParameter_REF IN (SELECT x.ReportParameter_REF FROM report_page_instance_parameter x
                                WHERE x.ReportPageInstance_Ref = @ReportPageInstanceRef
                                  AND x.ReportParameterDefinition_REF = @ReportParameterDefRef
                                  AND x.ReportParameter_REF <> @ReportParameterRef)
   AND ReportParameter_REF NOT IN (SELECT y.ReportParameter_REF FROM report_page_instance_parameter y
                                    WHERE NOT (y.ReportPageInstance_Ref = @ReportPageInstanceRef
                                               AND y.ReportParameterDefinition_REF = @ReportParameterDefRef))
UPDATE report_page_instance_parameter
   SET ReportParameter_REF = @ReportParameterRef,
       UserContext = REPLACE(@UserContext, '''''', ''''),
       UpdatedDateTime = GETDATE()
 WHERE ReportPageInstance_Ref = @ReportPageInstanceRef
   AND ReportParameterDefinition_REF = @ReportParameterDefRef
IF @@ROWCOUNT = 0
    INSERT INTO report_page_instance_parameter (ReportPageInstance_Ref, ReportParameterDefinition_REF,
                                                ReportParameter_REF, UserContext, UpdatedDateTime)
    VALUES (@ReportPageInstanceRef, @ReportParameterDefRef, @ReportParameterRef,
            REPLACE(@UserContext, '''''', ''''), GETDATE())
COMMIT TRANSACTION
GO

CREATE PROCEDURE usp_getReportPropsFromReportRef
    @ReportRef int
AS
SET NOCOUNT ON
SELECT r.ReportName AS ReportName, r.ReportFileNameOld AS ReportFileNameOld,
       r.ReportFileNameNew AS ReportFileNameNew, r.ReportStatus AS ReportStatus,
       r.ASPFileNameNew AS ASPFileNameNew
  FROM report r
 WHERE r.Report_REF = @ReportRef
GO

CREATE PROCEDURE usp_getReportPageInstsRefFromReportRef
    @ReportRef int
AS
SET NOCOUNT ON
SELECT pi.ReportPageInstance_Ref AS ReportPageInstance_Ref
  FROM report_page_instance pi
 WHERE pi.Report_REF = @ReportRef
 ORDER BY pi.PageReport_REF, pi.ReportPageInstance_Ref
GO

CREATE PROCEDURE usp_getReportDefParamPropsFromReportRef
    @ReportRef int
AS
SET NOCOUNT ON
SELECT d.ReportParameterDefinition_REF AS ReportParameterDefinition_REF, d.Report_REF AS Report_REF,
       d.ParameterPassName AS parameterpassname, d.ParameterName AS Parametername,
       d.ParameterDefaultValue AS ParameterDefaultValue, d.ParameterValueType AS ParameterValueType,
       d.ParameterOrder AS ParameterOrder, d.ParameterPrompt AS ParameterPrompt
  FROM report_parameter_definition d
 WHERE d.Report_REF = @ReportRef
 ORDER BY d.ParameterOrder, d.ReportParameterDefinition_REF
GO

-- The highest page number of a report's page instances; 0 when it has none.
CREATE PROCEDURE usp_getnextPageInstanceRefFromReportRef
    @ReportRef int
AS
SET NOCOUNT ON
SELECT ISNULL(MAX(pi.PageReport_REF), 0) AS maxPageReport_Ref
  FROM report_page_instance pi
 WHERE pi.Report_REF = @ReportRef
GO

CREATE PROCEDURE usp_updateReport
    @ReportRef int,
    @ReportName varchar(max),
    @ReportStatus int,
    @ContextUser varchar(max)
AS
SET NOCOUNT ON
UPDATE report
   SET ReportName = REPLACE(@ReportName, '''''', ''''),
       ReportStatus = ISNULL(@ReportStatus, ReportStatus),
       ContextUser = REPLACE(@ContextUser, '''''', ''''),
       UpdatedDateTime = GETDATE()
 WHERE Report_REF = @ReportRef
GO

CREATE PROCEDURE usp_getReportPageInstanceFromRptPgInstanceRef
    @PageInstanceRef int
AS
SET NOCOUNT ON
SELECT pi.Report_REF AS Report_REF, pi.PageName AS PageName, pi.PageReport_REF AS PageReport_REF,
       pi.PageReportStatus AS PageReportStatus
  FROM report_page_instance pi
 WHERE pi.ReportPageInstance_Ref = @PageInstanceRef
GO

CREATE PROCEDURE usp_updateReportPageInstance
    @ReportPageInstanceRef int,
    @PageName varchar(max),
    @PageReportRef int,
    @PageReportStatus int,
    @ContextUser varchar(max)
AS
SET NOCOUNT ON
UPDATE report_page_instance
   SET PageName = REPLACE(@PageName, '''''', ''''),
       PageReport_REF = ISNULL(@PageReportRef, PageReport_REF),
       PageReportStatus = ISNULL(@PageReportStatus, PageReportStatus),
       ContextUser = REPLACE(@ContextUser, '''''', ''''),
       UpdatedDateTime = GETDATE()
 WHERE ReportPageInstance_Ref = @ReportPageInstanceRef
GO

-- Returns the key of the new page instance; its status starts as active.
CREATE PROCEDURE usp_insertNewPageInstance
    @ReportRef int,
    @PageName varchar(max),
    @PageReportRef int,
    @ContextUser varchar(max)
AS
SET NOCOUNT ON
INSERT INTO report_page_instance (Report_REF, PageName, PageReport_REF, PageReportStatus, ContextUser,
                                  UpdatedDateTime)
VALUES (@ReportRef, REPLACE(@PageName, '''''', ''''), ISNULL(@PageReportRef, 0), 1,
        REPLACE(@ContextUser, '''''', ''''), GETDATE())
RETURN CAST(SCOPE_IDENTITY() AS int)
GO
