-- Stored procedures of the report classes, in the embedded engine's form: one sys_procedure row per
-- procedure. `parameters` names the input parameters in call order (a return value is not listed);
-- `body` holds ";"-separated statements run in one transaction with the parameters bound by name
-- (one the caller did not pass is NULL). The caller receives the rows of the last row-returning
-- SELECT and the return value of a final "SELECT ... AS RETURN_VALUE".
--
-- The callers double every apostrophe of the texts they send; the writing procedures store the
-- text itself (char(39) is the apostrophe), so a value does not grow with each save.
-- Boolean inputs are stored as 1 or 0 whatever non-zero value the caller binds for true.

-- Parameter definitions of a report, in their order, for a page instance's default values.
INSERT INTO sys_procedure (name, parameters, body) VALUES ('usp_getReportDefRefsFromReportRef', '@ReportRef',
'SELECT d.ReportParameterDefinition_REF AS ReportParameterDefinition_REF, d.ParameterName AS ParameterName,
        d.ParameterDefaultValue AS ParameterDefaultValue, d.ParameterPrompt AS ParameterPrompt,
        d.ParameterValueType AS ParameterValueType
   FROM report_parameter_definition d
  WHERE d.Report_REF = @ReportRef
  ORDER BY d.ParameterOrder, d.ReportParameterDefinition_REF');

-- The saved parameter values of a page instance, one row per definition that has one.
INSERT INTO sys_procedure (name, parameters, body) VALUES ('usp_getReportParameterPropsFromPageInstanceRef',
'@PageInstanceRef',
'SELECT x.ReportParameterDefinition_REF AS ReportParameterDefinition_REF,
        p.ParameterUserDefined AS rpParameterUserDefined, p.ParameterName AS rpParametername,
        p.ParameterValue AS rpparametervalue, p.ParameterPrompt AS ParameterPrompt,
        p.ParameterValueType AS rpparameterValueType, p.ReportParameter_REF AS reportparameter_REF,
        p.ParameterPublic AS parameterpublic
   FROM report_page_instance_parameter x
   JOIN report_parameter p ON p.ReportParameter_REF = x.ReportParameter_REF
   JOIN report_parameter_definition d ON d.ReportParameterDefinition_REF = x.ReportParameterDefinition_REF
  WHERE x.ReportPageInstance_Ref = @PageInstanceRef
  ORDER BY d.ParameterOrder, x.ReportParameterDefinition_REF');

-- One parameter definition.
INSERT INTO sys_procedure (name, parameters, body) VALUES ('usp_getReportDefParamPropsFromReportDefRef',
'@ParameterDefinitionRef',
'SELECT d.ParameterName AS ParameterName, d.ParameterPassName AS ParameterPassName,
        d.ParameterDefaultValue AS ParameterDefaultValue, d.ParameterValueType AS ParameterValueType,
        d.ParameterOrder AS ParameterOrder, d.ParameterPrompt AS ParameterPrompt
   FROM report_parameter_definition d
  WHERE d.ReportParameterDefinition_REF = @ParameterDefinitionRef');

INSERT INTO sys_procedure (name, parameters, body) VALUES ('usp_updateReportParameter',
'@ParameterRef,@ParameterName,@ParameterValue,@ParameterPrompt,@ParameterUserDefined,@ParameterValueType,@ParameterContextRef,@ParameterPublic',
'UPDATE report_parameter
    SET ParameterName = replace(@ParameterName, char(39) || char(39), char(39)),
        ParameterValue = replace(@ParameterValue, char(39) || char(39), char(39)),
        ParameterPrompt = replace(@ParameterPrompt, char(39) || char(39), char(39)),
        ParameterUserDefined = CASE WHEN @ParameterUserDefined THEN 1 ELSE 0 END,
        ParameterValueType = coalesce(@ParameterValueType, ParameterValueType),
        ParameterContextRef = replace(@ParameterContextRef, char(39) || char(39), char(39)),
        ParameterPublic = CASE WHEN @ParameterPublic THEN 1 ELSE 0 END,
        UpdatedDateTime = strftime(''%Y-%m-%d %H:%M:%f'', ''now'', ''localtime'')
  WHERE ReportParameter_REF = @ParameterRef');

-- Returns the key of the new parameter row.
INSERT INTO sys_procedure (name, parameters, body) VALUES ('usp_insertNewReportParameter',
'@ParameterName,@ParameterValue,@ParameterPrompt,@ParameterUserDefined,@ParameterValueType,@ParameterContextRef,@ParameterPublic',
'INSERT INTO report_parameter (ParameterName, ParameterValue, ParameterPrompt, ParameterUserDefined,
                               ParameterValueType, ParameterContextRef, ParameterPublic, UpdatedDateTime)
 VALUES (replace(@ParameterName, char(39) || char(39), char(39)),
         replace(@ParameterValue, char(39) || char(39), char(39)),
         replace(@ParameterPrompt, char(39) || char(39), char(39)),
         CASE WHEN @ParameterUserDefined THEN 1 ELSE 0 END,
         coalesce(@ParameterValueType, 7),
         replace(@ParameterContextRef, char(39) || char(39), char(39)),
         CASE WHEN @ParameterPublic THEN 1 ELSE 0 END,
         strftime(''%Y-%m-%d %H:%M:%f'', ''now'', ''localtime''));
SELECT last_insert_rowid() AS RETURN_VALUE');

-- Points a page instance's entry for one definition at a parameter row, creating the entry when
-- there is none. A parameter row that the entry pointed at before and that nothing else refers to
-- can no longer be reached and is removed.
INSERT INTO sys_procedure (name, parameters, body) VALUES ('usp_updateXrefReportParamTable',
'@ReportPageInstanceRef,@ReportParameterDefRef,@ReportParameterRef,@UserContext',
'DELETE FROM report_parameter
  WHERE ReportParameter_REF IN (SELECT x.ReportParameter_REF FROM report_page_instance_parameter x
                                 WHERE x.ReportPageInstance_Ref = @ReportPageInstanceRef
                                   AND x.ReportParameterDefinition_REF = @ReportParameterDefRef
                                   AND x.ReportParameter_REF <> @ReportParameterRef)
    AND ReportParameter_REF NOT IN (SELECT y.ReportParameter_REF FROM report_page_instance_parameter y
                                     WHERE NOT (y.ReportPageInstance_Ref = @ReportPageInstanceRef
                                                AND y.ReportParameterDefinition_REF = @ReportParameterDefRef));
UPDATE report_page_instance_parameter
   SET ReportParameter_REF = @ReportParameterRef,
       UserContext = replace(@UserContext, char(39) || char(39), char(39)),
       UpdatedDateTime = strftime(''%Y-%m-%d %H:%M:%f'', ''now'', ''localtime'')
 WHERE ReportPageInstance_Ref = @ReportPageInstanceRef
   AND ReportParameterDefinition_REF = @ReportParameterDefRef;
INSERT INTO report_page_instance_parameter (ReportPageInstance_Ref, ReportParameterDefinition_REF,
                                            ReportParameter_REF, UserContext, UpdatedDateTime)
SELECT @ReportPageInstanceRef, @ReportParameterDefRef, @ReportParameterRef,
       replace(@UserContext, char(39) || char(39), char(39)),
       strftime(''%Y-%m-%d %H:%M:%f'', ''now'', ''localtime'')
 WHERE NOT EXISTS (SELECT 1 FROM report_page_instance_parameter
                    WHERE ReportPageInstance_Ref = @ReportPageInstanceRef
                      AND ReportParameterDefinition_REF = @ReportParameterDefRef)');

INSERT INTO sys_procedure (name, parameters, body) VALUES ('usp_getReportPropsFromReportRef', '@ReportRef',
'SELECT r.ReportName AS ReportName, r.ReportFileNameOld AS ReportFileNameOld,
        r.ReportFileNameNew AS ReportFileNameNew, r.ReportStatus AS ReportStatus,
        r.ASPFileNameNew AS ASPFileNameNew
   FROM report r
  WHERE r.Report_REF = @ReportRef');

INSERT INTO sys_procedure (name, parameters, body) VALUES ('usp_getReportPageInstsRefFromReportRef', '@ReportRef',
'SELECT pi.ReportPageInstance_Ref AS ReportPageInstance_Ref
   FROM report_page_instance pi
  WHERE pi.Report_REF = @ReportRef
  ORDER BY pi.PageReport_REF, pi.ReportPageInstance_Ref');

INSERT INTO sys_procedure (name, parameters, body) VALUES ('usp_getReportDefParamPropsFromReportRef', '@ReportRef',
'SELECT d.ReportParameterDefinition_REF AS ReportParameterDefinition_REF, d.Report_REF AS Report_REF,
        d.ParameterPassName AS parameterpassname, d.ParameterName AS Parametername,
        d.ParameterDefaultValue AS ParameterDefaultValue, d.ParameterValueType AS ParameterValueType,
        d.ParameterOrder AS ParameterOrder, d.ParameterPrompt AS ParameterPrompt
   FROM report_parameter_definition d
  WHERE d.Report_REF = @ReportRef
  ORDER BY d.ParameterOrder, d.ReportParameterDefinition_REF');

-- The highest page number of a report's page instances; 0 when it has none.
INSERT INTO sys_procedure (name, parameters, body) VALUES ('usp_getnextPageInstanceRefFromReportRef', '@ReportRef',
'SELECT coalesce(max(pi.PageReport_REF), 0) AS maxPageReport_Ref
   FROM report_page_instance pi
  WHERE pi.Report_REF = @ReportRef');

INSERT INTO sys_procedure (name, parameters, body) VALUES ('usp_updateReport',
'@ReportRef,@ReportName,@ReportStatus,@ContextUser',
'UPDATE report
    SET ReportName = replace(@ReportName, char(39) || char(39), char(39)),
        ReportStatus = coalesce(@ReportStatus, ReportStatus),
        ContextUser = replace(@ContextUser, char(39) || char(39), char(39)),
        UpdatedDateTime = strftime(''%Y-%m-%d %H:%M:%f'', ''now'', ''localtime'')
  WHERE Report_REF = @ReportRef');

INSERT INTO sys_procedure (name, parameters, body) VALUES ('usp_getReportPageInstanceFromRptPgInstanceRef',
'@PageInstanceRef',
'SELECT pi.Report_REF AS Report_REF, pi.PageName AS PageName, pi.PageReport_REF AS PageReport_REF,
        pi.PageReportStatus AS PageReportStatus
   FROM report_page_instance pi
  WHERE pi.ReportPageInstance_Ref = @PageInstanceRef');

INSERT INTO sys_procedure (name, parameters, body) VALUES ('usp_updateReportPageInstance',
'@ReportPageInstanceRef,@PageName,@PageReportRef,@PageReportStatus,@ContextUser',
'UPDATE report_page_instance
    SET PageName = replace(@PageName, char(39) || char(39), char(39)),
        PageReport_REF = coalesce(@PageReportRef, PageReport_REF),
        PageReportStatus = coalesce(@PageReportStatus, PageReportStatus),
        ContextUser = replace(@ContextUser, char(39) || char(39), char(39)),
        UpdatedDateTime = strftime(''%Y-%m-%d %H:%M:%f'', ''now'', ''localtime'')
  WHERE ReportPageInstance_Ref = @ReportPageInstanceRef');

-- Returns the key of the new page instance; its status starts as active.
INSERT INTO sys_procedure (name, parameters, body) VALUES ('usp_insertNewPageInstance',
'@ReportRef,@PageName,@PageReportRef,@ContextUser',
'INSERT INTO report_page_instance (Report_REF, PageName, PageReport_REF, PageReportStatus, ContextUser,
                                   UpdatedDateTime)
 VALUES (@ReportRef, replace(@PageName, char(39) || char(39), char(39)), coalesce(@PageReportRef, 0), 1,
         replace(@ContextUser, char(39) || char(39), char(39)),
         strftime(''%Y-%m-%d %H:%M:%f'', ''now'', ''localtime''));
SELECT last_insert_rowid() AS RETURN_VALUE');
